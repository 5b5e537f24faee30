#pragma once
// For the pad tests: pad records as a stage asset holds them, a copy of the game's assets whose
// stage 1 is a road of the test's own, the templates, and a few probes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/audio/SoundVibrationManager.h"
#include "game/crowd/ArrowController.h"
#include "game/crowd/CharacterController.h"
#include "game/level/IStageObject.h"
#include "game/session/PlaySceneController.h"
#include "game/stage_objects/StageObjectTemplates.h"
#include "platform/audio/AudioMixer.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/SplineFollower.h"
#include "platform/input/Input.h"
#include "tests/game/crowd/CrowdTestSupport.h"
#include "tests/game/session/PlaySceneTestBase.h"

namespace pads {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

inline std::string Number(float v) {
    return Json::ToJson(v);
}

inline std::string Place(float x, float y, float z) {
    return R"("Postion":{"x":)" + Number(x) + R"(,"y":)" + Number(y) + R"(,"z":)" + Number(z) +
           R"(},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0})";
}

inline std::string JumpPadRecord(float z, int pads, float x = 0.0f) {
    return "{" + Place(x, 0.0f, z) + R"(,"NumberOfPads":)" + std::to_string(pads) + "}";
}

inline std::string RangerPadRecord(float z, float distance, int left, int right, float x = 0.0f) {
    return "{" + Place(x, 0.0f, z) + R"(,"BoxesDistance":)" + Number(distance) +
           R"(,"LeftBoxHP":)" + std::to_string(left) + R"(,"RightBoxHP":)" + std::to_string(right) +
           "}";
}

// A pad made from its template at the scene's root and given `record`, as the level builder
// does.
template <class Pad>
Pad* MakePad(const char* id, const std::string& record) {
    RegisterStageObjectTemplates();
    GameObject* original = Resources::Load(std::string("LevelObjects/") + id);
    EXPECT_NE(original, nullptr) << id;
    if (original == nullptr) return nullptr;
    GameObject* go = Object::Instantiate(original);
    auto* pad = go->GetComponent<Pad>();
    EXPECT_NE(pad, nullptr) << id;
    if (pad != nullptr) pad->ImportData(record);
    return pad;
}

// The game's assets with stage 1 replaced by `stage`, in a folder of the test's own.
struct StageAssets {
    fs::path root;
    explicit StageAssets(const std::string& stage) {
        fs::path source;
        {
            EngineHarness probe;  // a default boot answers the game's asset folder
            source = Resources::assetRoot();
        }
        static std::atomic<int> counter{0};
        root = fs::temp_directory_path() /
               ("stickfolk-pads-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(source, root, fs::copy_options::recursive);
        std::ofstream(root / "LevelData" / "StageData_Lv_1.json") << stage;
    }
    ~StageAssets() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    Engine::Options options() const {
        Engine::Options o;
        o.assetRoot = root.string();
        o.seed = 11;
        return o;
    }
};

// A straight road of `length` with the stair at its end and the given objects on it.
inline std::string PlainStage(int length, const std::string& objects = "") {
    return R"({"stageObjectsDataList":[)" + objects +
           R"(],"_roadSegments":[{"Segment":"RoadSegments/Straight","Length":)" +
           std::to_string(length) +
           R"(}],"EndSegment":{"Segment":"EndSegments/Stair","BossSurviveTime":0.0,"BossTimeBetweenAttack":0.0}})";
}

inline std::string StageObject(const char* id, const std::string& record) {
    nlohmann::json entry = {{"ObjectID", id}, {"ObjectData", record}};
    return entry.dump();
}

inline void Tap(EngineHarness& h) {
    Input::InjectPointerDown(0, {540.0f, 500.0f});
    h.Step(2, kFrame);
    Input::InjectPointerUp(0);
    h.Step(1, kFrame);
}

inline float CrowdZ(const CharacterController& crowd) {
    return crowd.transform()->position().z;
}

inline float CrowdSpeed(const CharacterController& crowd) {
    return crowd.GetComponent<SplineFollower>()->followSpeed();
}

// Starts of the clip's sound since the log was last cleared.
inline int Plays(const std::string& clip) {
    int count = 0;
    for (const AudioEvent& e : AudioMixer::log().events())
        if (e.kind == AudioEvent::Kind::Play && e.clip == clip) ++count;
    return count;
}

// Error and warning lines, for a failure message.
inline std::string Problems(const EngineHarness& h) {
    std::string out;
    for (const EngineHarness::LogLine& line : h.log()) {
        if (line.type != LogType::Log) out += line.message + "\n";
    }
    return out;
}

// The arrows in flight, wherever they are.
inline std::vector<GameObject*> FlyingArrows() {
    std::vector<GameObject*> out;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (root->activeInHierarchy() && root->GetComponent<ArrowController>() != nullptr)
            out.push_back(root);
    }
    return out;
}

// The play scene on a plain road, its crowd standing in the menu.
class PadPlaySceneTest : public PlaySceneTestBase {
protected:
    PadPlaySceneTest() : assets(PlainStage(400)), h(assets.options()) {}

    // Opens the scene; the crowd grows to `members` and its stickmen all stand there.
    CharacterController* Open(int members) {
        CharacterController* crowd = OpenWithCrowd(h, members, kFrame);
        AudioMixer::log().Clear();
        return crowd;
    }
    // Runs until the crowd's centre has passed `z`; false if it never does.
    bool RunTo(const CharacterController& crowd, float z, int maxFrames = 1200) {
        return h.RunUntil([&] { return CrowdZ(crowd) >= z; }, maxFrames, kFrame);
    }

    StageAssets assets;
    EngineHarness h;
};

}  // namespace pads
