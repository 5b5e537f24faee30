/*
 * Builds one playable level: it settles which stage data to use, lays road pieces and gaps end to
 * end, closes the road with an end segment and places the stage objects. SetUp runs these steps
 * once, and the later ones read what loading stored in the builder's members. Loading falls back
 * step by step, from edited data held for the boot to the stage's asset, stage 0 and a built-in
 * road. The editing calls then change the stage's entries and live objects side by side, or tear
 * the road down and lay it again.
 */
#include "game/level/LevelMaker.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "game/crowd/CharacterController.h"
#include "game/enemies/AbstractEndLevelController.h"
#include "game/level/IStageObject.h"
#include "game/level/LevelTemplates.h"
#include "game/level/RoadSegmentController.h"
#include "game/level/StageObjectCatalogue.h"
#include "game/level/ThemeSetUpController.h"
#include "game/session/GameConstants.h"
#include "game/session/PlaySceneController.h"
#include "game/stage_objects/FallDetector.h"
#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/SplineFollower.h"

namespace {

constexpr float kBuiltInRoadLength = 100.0f;

std::string StagePath(int stage) {
    return GameConstants::STAGEDATA_PATH + std::to_string(stage);
}

// Missing and Broken are kept apart because, for a stage other than 0, LoadStageData only warns
// about an absent asset but reports a broken one as an error.
enum class StageRead { Read, Missing, Broken };

// Read means that `out` is usable even if single fields were damaged; those are logged one by one
// and do not fail the stage. After Broken, the content of `out` must not be relied on.
StageRead ReadStage(int stage, StageData& out) {
    const std::string path = StagePath(stage);
    if (!Resources::Exists(path)) return StageRead::Missing;
    const auto text = Resources::LoadText(path);  // logs its own error when it cannot read
    if (!text) return StageRead::Broken;
    StageDataError error;
    std::vector<StageDataError> damaged;
    if (!StageData::Parse(*text, out, &error, &damaged)) {
        Debug::LogError("LevelMaker: the stage asset '" + path + "' under " +
                        Resources::searchedRoots() + " does not read (" + error.Message() + ")");
        return StageRead::Broken;
    }
    for (const StageDataError& field : damaged) {
        Debug::LogError("LevelMaker: stage " + std::to_string(stage) + ": " + field.Message() +
                        "; it keeps its default");
    }
    return StageRead::Read;
}

StageData BuiltInStage() {
    StageData stage;
    stage._roadSegments.push_back(
        {LevelTemplates::STRAIGHT_SEGMENT, static_cast<int>(kBuiltInRoadLength)});
    stage.EndSegment.Segment = LevelTemplates::STAIR_END;
    return stage;
}

// The road-segment template at `path`; null, with the reason logged, when there is none.
const RoadSegmentController* RoadTemplate(const std::string& path, size_t index) {
    if (path.empty()) return nullptr;
    GameObject* root = Resources::IsSafePath(path) ? Resources::Load(path) : nullptr;
    const RoadSegmentController* segment =
        root != nullptr ? root->GetComponent<RoadSegmentController>() : nullptr;
    if (segment == nullptr) {
        Debug::LogError("LevelMaker: _roadSegments[" + std::to_string(index) + "] names '" + path +
                        "', which is " +
                        (root == nullptr ? "no registered template"
                                         : "a template without a RoadSegmentController") +
                        "; it is left as a gap");
    }
    return segment;
}

// The end-segment template at `path`, or null when it cannot end a level.
GameObject* EndTemplate(const std::string& path, std::string& why) {
    // `why` is written only on the failing paths, so a caller that tries a second template keeps
    // the first reason when the second one works.
    if (path.empty()) {
        why = "the stage names no end segment";
        return nullptr;
    }
    GameObject* root = Resources::IsSafePath(path) ? Resources::Load(path) : nullptr;
    if (root == nullptr) {
        why = "the end segment '" + path + "' is no registered template";
        return nullptr;
    }
    // Checked on the template already, so that PlaceEndSegment can use the clone's controller
    // without a test of its own.
    if (root->GetComponent<AbstractEndLevelController>() == nullptr) {
        why = "the end segment '" + path + "' has no AbstractEndLevelController";
        return nullptr;
    }
    return root;
}

}  // namespace

void LevelMaker::SetUp(int stageID) {
    if (_isSetUp) {
        Debug::LogWarning("LevelMaker: stage " + std::to_string(_builtStageAsset) +
                          " is built already; building stage " + std::to_string(stageID) +
                          " as well is refused");
        return;
    }
    // Set before the work starts, so that a SetUp call made while this one is still building is
    // refused too.
    _isSetUp = true;
    _builtStageAsset = stageID;
    Debug::Log("LevelMaker: building stage asset " + std::to_string(stageID));

    LoadStageData(stageID);
    // Building works on copies: the asset is never changed by being built.
    _roadSegments = _stageData._roadSegments;
    _endSegment = _stageData.EndSegment;
    GenerateLevel();
    GenerateLevelObject();
    HandOverRoadSpline();
}

AbstractEndLevelController* LevelMaker::endLevelController() const {
    return _endLevelController.Get();
}

ThemeSetUpController* LevelMaker::StageTheme() const {
    if (ThemeSetUpController* theme = _themeMaker.Get()) return theme;
    const PlaySceneController* session = PlaySceneController::Instance();
    return session != nullptr ? session->GetThemeController() : nullptr;
}

namespace {

struct EditedStage {
    int stageID = 0;
    int loadedStage = 0;
    StageData stage;
};

}  // namespace

// There is one slot per boot, so holding a stage replaces the one held before, whatever its
// number.
void LevelMaker::HoldEditedStage(int stageID, int loadedStage, StageData stage) {
    BootService<std::optional<EditedStage>>::Get()->emplace(
        EditedStage{stageID, loadedStage, std::move(stage)});
}

void LevelMaker::ReleaseEditedStage() {
    if (auto* held = BootService<std::optional<EditedStage>>::Current()) held->reset();
}

std::optional<int> LevelMaker::editedStage() {
    const auto* held = BootService<std::optional<EditedStage>>::Current();
    if (held == nullptr || !held->has_value()) return std::nullopt;
    return (*held)->stageID;
}

// Fills _stageData and _loadedStage from the first source that works. For example, when stage 7 is
// asked for and has no asset, stage 0 is read and _loadedStage becomes 0, while _builtStageAsset
// stays 7.
void LevelMaker::LoadStageData(int stageID) {
    if (const auto* held = BootService<std::optional<EditedStage>>::Current();
        held != nullptr && held->has_value() && (*held)->stageID == stageID) {
        Debug::Log("LevelMaker: stage " + std::to_string(stageID) +
                   " is built as it stands in the level editor");
        // Copied, not moved: the held stage must outlive this build, so that the editor can take
        // it up again.
        _stageData = (*held)->stage;
        _loadedStage = (*held)->loadedStage;
        return;
    }
    StageData stage;
    const StageRead asked = ReadStage(stageID, stage);
    if (asked == StageRead::Read) {
        _stageData = std::move(stage);
        _loadedStage = stageID;
        return;
    }
    // If stage 0 itself was asked for, it has just failed to read, so it is not tried again and
    // the built-in road follows directly.
    if (stageID != 0) {
        if (asked == StageRead::Missing) {
            Debug::LogWarning("LevelMaker: there is no stage asset '" + StagePath(stageID) +
                              "'; building stage 0 instead");
        } else {
            Debug::LogError("LevelMaker: building stage 0 instead of the broken stage " +
                            std::to_string(stageID));
        }
        // A failed read may have filled part of `stage`; a fresh one keeps the broken stage's
        // values out of stage 0.
        stage = StageData();
        if (ReadStage(0, stage) == StageRead::Read) {
            _stageData = std::move(stage);
            _loadedStage = 0;
            return;
        }
    }
    Debug::LogError("LevelMaker: the fallback stage asset '" + StagePath(0) +
                    "' is missing or broken; building a straight road of " +
                    std::to_string(static_cast<int>(kBuiltInRoadLength)) + " units with a stair");
    // The built-in road must stand even where the game's templates were never registered.
    if (!Resources::IsRegistered(LevelTemplates::STRAIGHT_SEGMENT) ||
        !Resources::IsRegistered(LevelTemplates::STAIR_END)) {
        RegisterLevelTemplates();
    }
    _stageData = BuiltInStage();
    _loadedStage = BUILT_IN_STAGE;
}

// Adds to _segments and _levelLength without resetting them, so they must be empty and zero on
// entry, as they are in a new builder and as RelayRoad makes them. For example, lengths 30, 10 (a
// gap) and 40 put pieces at z = 0 and z = 40, a fall zone from 30 to 40 and the end segment at 80.
void LevelMaker::GenerateLevel() {
    const size_t count = _roadSegments.size();
    // All templates are looked up before anything is laid, because a piece needs to see the one
    // after it as well as the one before. A null slot marks a gap, and the pieces beside it
    // receive that null as their neighbour.
    std::vector<const RoadSegmentController*> templates(count, nullptr);
    for (size_t i = 0; i < count; ++i)
        templates[i] = RoadTemplate(_roadSegments[i].Segment, i);

    Vector3 p(0.0f);
    for (size_t i = 0; i < count; ++i) {
        int length = _roadSegments[i].Length;
        if (length < 0) {
            Debug::LogWarning("LevelMaker: _roadSegments[" + std::to_string(i) +
                              "] has the negative length " + std::to_string(length) +
                              "; it counts as 0");
            length = 0;
        }
        if (const RoadSegmentController* original = templates[i]) {
            const RoadSegmentController* before = i > 0 ? templates[i - 1] : nullptr;
            const RoadSegmentController* after = i + 1 < count ? templates[i + 1] : nullptr;
            RoadSegmentController* segment = Instantiate(original, transform());
            segment->SetUpSegment(p, length, before, after);
            // SetUpSegment cannot tell the ends of the level from gaps, as both give it a null
            // neighbour, and it turns on a straight piece's cap there. These two calls turn that
            // cap off again, so they have to come after it.
            if (i == 0) segment->TurnOffBackCover();
            if (i + 1 == count) segment->TurnOffFrontCover();
            _segments.emplace_back(segment);
        } else if (length > 0) {
            // A gap has no floor: the stickmen that run into it drop out of the crowd.
            const float half = LevelTemplates::ROAD_WIDTH * 0.5f + FallDetector::ZONE_OVERHANG;
            FallDetector::AddFallZone(transform(), -half, half, p.z,
                                      p.z + static_cast<float>(length));
        }
        _levelLength += static_cast<float>(length);
        p.z += static_cast<float>(length);
    }

    PlaceEndSegment(p);
    // Only the reported length is shortened: a road of 80 units gives 70, while the end segment
    // and the spline keep the full 80.
    _levelLength -= 10.0f;
    _roadSpline = std::make_shared<Spline>(std::vector<Vector3>{Vector3(0.0f), Vector3(p)});
}

void LevelMaker::PlaceEndSegment(const Vector3& localPosition) {
    std::string why;
    GameObject* original = EndTemplate(_endSegment.Segment, why);
    if (original == nullptr) {
        // This second look-up overwrites `why` only if the stair fails too. The log therefore
        // gives the reason against the stage's own end when the stair steps in, and the reason
        // against the stair when nothing can end the level.
        original = EndTemplate(LevelTemplates::STAIR_END, why);
        Debug::LogError(
            "LevelMaker: stage " + std::to_string(_loadedStage) + ": " + why + "; " +
            (original != nullptr ? "the stair ends the level instead" : "the level has no end"));
        if (original == nullptr) return;
    }
    GameObject* end = Instantiate(original, transform());
    end->transform()->SetLocalPosition(localPosition);
    auto* controller = end->GetComponent<AbstractEndLevelController>();
    _endLevelController = controller;
    controller->SetUpData(_stageData);
}

void LevelMaker::GenerateLevelObject() {
    // A copy, so that the entries being walked stay valid even if the stage's list changes while
    // an object is built.
    const std::vector<StageObjectData> objects = _stageData.stageObjectsDataList;
    // One line per missing template, not per entry: a stage holds many gates.
    std::map<std::string, std::vector<size_t>> missing;
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* object = BuildStageObject(objects[i], i, missing);
        // Recorded even when null, which keeps slot i paired with entry i; RemoveStageObject finds
        // an entry's object by that index. _stageObjects takes only the objects that exist.
        _entryObjects.emplace_back(object);
        if (object != nullptr) _stageObjects.emplace_back(object);
    }
    // Each key begins with STAGEOBJECT_PATH, because BuildStageObject puts it there, so cutting
    // off that many characters gives back the identifier the catalogue is searched by. Entry
    // numbers were collected in rising order, so entries 2 and 5 are listed as "entries 2, 5".
    for (const auto& [path, entries] : missing) {
        std::string list;
        for (const size_t i : entries)
            list += (list.empty() ? "" : ", ") + std::to_string(i);
        const std::string line = "LevelMaker: no template '" + path + "' is registered; skipped " +
                                 (entries.size() == 1 ? "entry " : "entries ") + list;
        // A kind the game knows whose template is still to come is no mistake of the stage.
        const bool known =
            StageObjectCatalogue::Find(std::string_view(path).substr(
                std::string_view(GameConstants::STAGEOBJECT_PATH).size())) != nullptr;
        if (known) {
            Debug::Log(line);
        } else {
            Debug::LogWarning(line);
        }
    }
}

GameObject* LevelMaker::BuildStageObject(const StageObjectData& entry, size_t index,
                                         std::map<std::string, std::vector<size_t>>& missing) {
    const std::string path = GameConstants::STAGEOBJECT_PATH + entry.ObjectID;
    if (!Resources::IsSafePath(path)) {
        Debug::LogError("LevelMaker: stageObjectsDataList[" + std::to_string(index) +
                        "] has the identifier '" + entry.ObjectID +
                        "', which is no template name; skipped");
        return nullptr;
    }
    GameObject* original = Resources::Load(path);
    if (original == nullptr) {
        // Only noted here, since the two callers report it differently: one line per template for
        // a whole stage, or one for a newly inserted entry.
        missing[path].push_back(index);
        return nullptr;
    }

    // Made under the builder so that it lands in the builder's scene, then set free where its
    // template stands.
    const Transform* at = original->transform();
    GameObject* object = Instantiate(original, at->position(), at->rotation(), transform());
    object->transform()->SetParent(nullptr, true);

    IStageObject* stageObject = object->GetComponent<IStageObject>();
    if (stageObject == nullptr) {
        Debug::LogWarning("LevelMaker: the template '" + path +
                          "' has no IStageObject; placed without its record");
        return object;
    }
    // A record that throws does not cost the entry its object, which stays in the scene and is
    // returned as usual, and the entries after it are still built.
    try {
        stageObject->ImportData(entry.ObjectData);
    } catch (const std::exception& e) {
        Debug::LogError("LevelMaker: '" + entry.ObjectID + "' failed to take its record " +
                        Json::Excerpt(entry.ObjectData) + ": " + e.what());
    }
    return object;
}

GameObject* LevelMaker::InsertStageObject(size_t index, const StageObjectData& entry) {
    std::vector<StageObjectData>& list = _stageData.stageObjectsDataList;
    // An index past the end appends: with 3 entries, 9 becomes 3.
    index = std::min(index, list.size());
    std::map<std::string, std::vector<size_t>> missing;
    GameObject* object = BuildStageObject(entry, index, missing);
    if (!missing.empty()) {
        Debug::LogWarning("LevelMaker: no template '" + missing.begin()->first +
                          "' is registered; the new entry " + std::to_string(index) +
                          " has no live object");
    }
    // Both lists get their new slot at the same index, a null one if nothing was built, so that
    // later entries shift together. This needs one slot per entry beforehand, which
    // GenerateLevelObject provides.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), entry);
    _entryObjects.insert(_entryObjects.begin() + static_cast<std::ptrdiff_t>(index),
                         Ref<GameObject>(object));
    if (object != nullptr) _stageObjects.emplace_back(object);
    return object;
}

void LevelMaker::RemoveStageObject(size_t index) {
    std::vector<StageObjectData>& list = _stageData.stageObjectsDataList;
    if (index >= list.size()) return;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    if (index >= _entryObjects.size()) return;
    const Ref<GameObject> object = _entryObjects[index];
    _entryObjects.erase(_entryObjects.begin() + static_cast<std::ptrdiff_t>(index));
    if (GameObject* live = object.Get()) {
        // Dropped from the list before it is destroyed, while the references still lead to the
        // object and can be compared with it.
        std::erase_if(_stageObjects, [live](const Ref<GameObject>& o) { return o.Get() == live; });
        Destroy(live);
    }
}

void LevelMaker::RelayRoad() {
    // Everything under the builder is road: pieces, fall zones and the end (stage objects stand
    // at the scene's root).
    Transform* self = transform();
    // Runs backwards, so that the indexes still to come stay right even if a destroyed child
    // leaves the list at once.
    for (int i = self->childCount() - 1; i >= 0; --i) {
        GameObject* child = self->GetChild(i)->gameObject();
        if (!child->destroyPending()) Destroy(child);
    }
    _segments.clear();
    _endLevelController = nullptr;
    _levelLength = 0.0f;
    // Copied afresh, because edits go into _stageData while GenerateLevel and PlaceEndSegment read
    // these copies.
    _roadSegments = _stageData._roadSegments;
    _endSegment = _stageData.EndSegment;
    GenerateLevel();
    HandOverRoadSpline();
}

void LevelMaker::HandOverRoadSpline() {
    SplineFollower* follower = _roadFollower.Get();
    if (follower == nullptr) {
        PlaySceneController* session = PlaySceneController::Instance();
        CharacterController* crowd =
            session != nullptr ? session->GetCharacterController() : nullptr;
        follower = crowd != nullptr ? crowd->GetComponent<SplineFollower>() : nullptr;
    }
    // A missing follower does not undo the level: the road stands, and the spline can still be
    // fetched through GetRoadSpline.
    if (follower == nullptr) {
        Debug::Log("LevelMaker: no spline follower to run along the road");
        return;
    }
    follower->SetSpline(_roadSpline);
}
