// stagecheck: checks every stage asset (assets/LevelData) and theme asset (assets/LevelThemeData)
// before they ship, and exits with 1 when it finds a problem, so that CI can run it.
//
//   stagecheck                 the project's own assets
//   stagecheck --assets DIR    another asset folder
//   stagecheck --quiet         problems only, no notes
//
// It registers the game's templates exactly as the game does, so that "not registered yet"
// notes tell the truth about the build they come from.
#include <filesystem>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "game/level/LevelAssetCheck.h"
#include "game/level/LevelTemplates.h"
#include "game/session/GameScenes.h"
#include "platform/core/Resources.h"

int main(int argc, char** argv) {
    CLI::App app("Checks the stage and theme assets of Stickfolk");
    std::string assets = Resources::assetRoot();
    bool quiet = false;
    app.add_option("--assets", assets, "asset folder holding LevelData and LevelThemeData")
        ->capture_default_str();
    app.add_flag("--quiet", quiet, "report problems only, not notes");
    CLI11_PARSE(app, argc, argv);

    std::error_code ec;
    if (!std::filesystem::is_directory(assets, ec)) {
        std::cerr << "stagecheck: " << assets << " is not a folder\n";
        return 2;
    }

    RegisterGameScenes();
    RegisterLevelTemplates();

    LevelAssetCheck check;
    check.CheckFolder(assets);
    for (const AssetFinding& finding : check.findings()) {
        if (quiet && finding.isNote) continue;
        std::cout << finding.ToString() << "\n";
    }
    std::cout << "stagecheck: " << check.filesChecked() << " files, " << check.problemCount()
              << " problems, " << check.noteCount() << " notes\n";
    return check.problemCount() > 0 ? 1 : 0;
}
