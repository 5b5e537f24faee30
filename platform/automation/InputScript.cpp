/*
 * Turns JSON text into a checked list of timed entries and injects them into Input as real time
 * reaches them. Load reads a file and hands it to Parse, which accepts a script whole or not at
 * all; Play passes the list to the ScriptPlayer, whose feed then advances through it. The player's
 * state is a cursor, next_, and a time origin, base_, which moves when a wait_scene is met. Load
 * and Parse work without an engine, while playing needs a running one.
 */
#include "platform/automation/InputScript.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/BootService.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/TextFile.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace {

// Scripts are small; anything this large is not one, and reading it whole would only hurt.
constexpr size_t kMaximumScriptBytes = size_t{16} << 20;

// Pairs a script's type name with its enum value. A new type needs a row here, a case in PlayEntry
// and a place in the list that ReadEntry's unknown-type error prints.
struct TypeName {
    std::string_view name;
    InputScript::Entry::Type type;
};
constexpr TypeName kTypes[] = {
    {"down", InputScript::Entry::Type::Down},
    {"move", InputScript::Entry::Type::Move},
    {"up", InputScript::Entry::Type::Up},
    {"key_down", InputScript::Entry::Type::KeyDown},
    {"key_up", InputScript::Entry::Type::KeyUp},
    {"key", InputScript::Entry::Type::Key},
    {"text", InputScript::Entry::Type::Text},
    {"click", InputScript::Entry::Type::Click},
    {"wait_scene", InputScript::Entry::Type::WaitScene},
};

std::string Quote(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// Checks one entry; an empty answer means it is fine.
std::string ReadEntry(const nlohmann::json& item, InputScript::Entry& entry) {
    using Type = InputScript::Entry::Type;
    // The entry may be half filled when a problem is returned, so the caller has to drop it, as
    // Parse does.
    if (!item.is_object()) return "is not an object";
    for (const auto& [member, value] : item.items()) {
        static constexpr std::string_view kKnown[] = {"time", "type", "finger", "x",
                                                      "y",    "fx",   "fy",     "key",
                                                      "text", "path", "scene",  "comment"};
        bool known = false;
        for (std::string_view k : kKnown)
            known = known || member == k;
        if (!known) return "has an unknown member " + Quote(member);
        (void)value;
    }

    const auto time = item.find("time");
    if (time == item.end() || !time->is_number()) return "needs a number \"time\"";
    entry.time = time->get<double>();
    // The order check in Parse and the due check in Feed both compare times, which needs finite
    // values.
    if (!std::isfinite(entry.time) || entry.time < 0.0) return "has a negative \"time\"";

    const auto type = item.find("type");
    if (type == item.end() || !type->is_string()) return "needs a string \"type\"";
    const std::string& typeName = type->get_ref<const std::string&>();
    bool found = false;
    for (const TypeName& t : kTypes) {
        if (t.name == typeName) {
            entry.type = t.type;
            found = true;
        }
    }
    if (!found)
        return "has the unknown type " + Quote(typeName) +
               " (down, move, up, key_down, key_up, key, text, click, wait_scene)";

    const bool pointer =
        entry.type == Type::Down || entry.type == Type::Move || entry.type == Type::Up;
    if (item.contains("finger")) {
        // A member that belongs to another type is an error here and in the checks below, not
        // ignored, even though its name is a known one.
        if (!pointer) return "has a \"finger\" but is no finger event";
        const auto& finger = item["finger"];
        // A number written as 1.0 is a float to the JSON library and is refused. An unsigned value
        // too big for int64_t turns negative in the conversion, so the lower bound catches it, and
        // the range is checked before the cast to int.
        if (!finger.is_number_integer() || finger.get<int64_t>() < 0 ||
            finger.get<int64_t>() > 1000)
            return "needs \"finger\" to be a whole number from 0 to 1000";
        entry.finger = static_cast<int>(finger.get<int64_t>());
    }

    // Each axis in pixels or as a fraction of the screen.
    int axes = 0;
    // The axes are independent: "x": 540 with "fy": 0.5 counts two axes, leaves fractionX false
    // and sets fractionY, so only the height is scaled when the entry plays.
    for (int axis = 0; axis < 2; ++axis) {
        const char* pixel = axis == 0 ? "x" : "y";
        const char* fraction = axis == 0 ? "fx" : "fy";
        const bool hasPixel = item.contains(pixel), hasFraction = item.contains(fraction);
        if (!hasPixel && !hasFraction) continue;
        if (!pointer) return "has a position but is no finger event";
        if (hasPixel && hasFraction)
            return std::string("gives both \"") + pixel + "\" and \"" + fraction + "\"";
        const auto& v = item[hasPixel ? pixel : fraction];
        // A finite double beyond a float's range would become an infinite position.
        if (!v.is_number() ||
            !(std::fabs(v.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max())))
            return std::string("needs \"") + (hasPixel ? pixel : fraction) +
                   "\" to be a number a float can hold";
        entry.position[axis] = static_cast<float>(v.get<double>());
        (axis == 0 ? entry.fractionX : entry.fractionY) = hasFraction;
        ++axes;
    }
    if (axes == 1) return "gives only one coordinate";
    // An up without coordinates passes with hasPosition false, which makes PlayEntry lift the
    // finger without giving a position.
    entry.hasPosition = axes == 2;
    if ((entry.type == Type::Down || entry.type == Type::Move) && !entry.hasPosition)
        return "needs a position (\"x\"/\"y\" or \"fx\"/\"fy\")";

    const bool keyed =
        entry.type == Type::KeyDown || entry.type == Type::KeyUp || entry.type == Type::Key;
    if (keyed) {
        const auto key = item.find("key");
        if (key == item.end() || !key->is_string()) return "needs a string \"key\"";
        const auto code = KeyCodeFromName(key->get_ref<const std::string&>());
        // KeyCode::None is refused even if the lookup yields it, since it stands for no key that
        // could be pressed.
        if (!code.has_value() || *code == KeyCode::None)
            return "names the unknown key " + Quote(key->get_ref<const std::string&>());
        entry.key = *code;
    } else if (item.contains("key")) {
        return "has a \"key\" but is no key event";
    }

    if (entry.type == Type::Text) {
        const auto text = item.find("text");
        if (text == item.end() || !text->is_string()) return "needs a string \"text\"";
        entry.text = text->get<std::string>();
    } else if (item.contains("text")) {
        return "has a \"text\" but is no text event";
    }

    if (entry.type == Type::Click) {
        const auto path = item.find("path");
        if (path == item.end() || !path->is_string() || path->get_ref<const std::string&>().empty())
            return "needs a non-empty string \"path\"";
        entry.text = path->get<std::string>();
    } else if (item.contains("path")) {
        return "has a \"path\" but is no click";
    }

    if (entry.type == Type::WaitScene) {
        const auto scene = item.find("scene");
        if (scene == item.end() || !scene->is_string() ||
            scene->get_ref<const std::string&>().empty())
            return "needs a non-empty string \"scene\"";
        // The scene name shares the text field with typed text and click paths; Feed compares it
        // with the active scene's name.
        entry.text = scene->get<std::string>();
    } else if (item.contains("scene")) {
        return "has a \"scene\" but is no wait_scene";
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// The player: one script per boot, fed into Input at the start of each input phase.

class ScriptPlayer {
public:
    // Replaces whatever this boot's player was playing.
    void Start(std::vector<InputScript::Entry> entries, std::string source) {
        // The old feed has to go before feed_ is overwritten: its handle would be lost, and two
        // feeds would advance the same cursor.
        Stop();
        entries_ = std::move(entries);
        source_ = std::move(source);
        next_ = 0;
        // Times count from the zero of the real-time clock, not from this call. A script started
        // at 10 s with entries at 0.5 and 2 plays both in the first Feed.
        base_ = 0.0;
        // The callback captures nothing and looks the player up on each call, so it holds no
        // pointer that could outlive the player.
        feed_ = Input::AddFeed([] {
            if (ScriptPlayer* p = BootService<ScriptPlayer>::Current()) p->Feed();
        });
        Debug::Log("Input script " + Quote(source_) + ": playing " +
                   std::to_string(entries_.size()) + " entries.");
    }

    // Putting the cursor at the end makes playing() false at once. The entries themselves stay
    // stored until the next Start replaces them.
    void Stop() {
        Input::RemoveFeed(feed_);
        next_ = entries_.size();
    }

    bool playing() const { return next_ < entries_.size(); }

private:
    void Feed() {
        // Read once, so that entries handled in one call are measured against the same moment.
        // Several can be due together, and they play in list order.
        const double now = Time::realtimeSinceStartupAsDouble();
        while (next_ < entries_.size() && base_ + entries_[next_].time <= now + kWaitTolerance) {
            const InputScript::Entry& e = entries_[next_];
            // A wait_scene's own time must be reached before its scene is looked at. While the
            // scene is not active, the break leaves next_ where it is, so the next call tests the
            // same entry again.
            if (e.type == InputScript::Entry::Type::WaitScene) {
                // Held until the scene is the active one; what follows counts from this frame.
                if (SceneManager::GetActiveScene().name() != e.text) break;
                // With the scene first seen active at 7 s, a following entry of time 0 is due at
                // once and plays in this same call, while one of 0.5 is due at 7.5 s.
                base_ = now;
            } else {
                PlayEntry(e, next_);
            }
            ++next_;
        }
        // Also reached on the first call for an empty script, which therefore logs that it
        // finished without injecting anything.
        if (next_ >= entries_.size()) {
            Input::RemoveFeed(feed_);
            Debug::Log("Input script " + Quote(source_) + ": finished.");
        }
    }

    // Fractions are resolved when the entry plays, so they follow the screen size of that moment:
    // on a 720 by 1280 screen, fx 0.65 and fy 0.3125 give (468, 400).
    static Vector2 OnScreen(const InputScript::Entry& e) {
        return {e.fractionX ? e.position.x * static_cast<float>(Screen::width()) : e.position.x,
                e.fractionY ? e.position.y * static_cast<float>(Screen::height()) : e.position.y};
    }

    void PlayEntry(const InputScript::Entry& e, size_t index) {
        using Type = InputScript::Entry::Type;
        switch (e.type) {
            case Type::Down:
                Input::InjectPointerDown(e.finger, OnScreen(e));
                break;
            case Type::Move:
                Input::InjectPointerMove(e.finger, OnScreen(e));
                break;
            case Type::Up:
                if (e.hasPosition) {
                    Input::InjectPointerUp(e.finger, OnScreen(e));
                } else {
                    Input::InjectPointerUp(e.finger);
                }
                break;
            case Type::KeyDown:
                Input::InjectKeyDown(e.key);
                break;
            case Type::KeyUp:
                Input::InjectKeyUp(e.key);
                break;
            case Type::Key:
                // Both halves are injected in one call, so holding a key for a chosen time takes
                // separate key_down and key_up entries.
                Input::InjectKeyDown(e.key);
                Input::InjectKeyUp(e.key);
                break;
            case Type::Text:
                Input::InjectText(e.text);
                break;
            // Feed handles this type itself and never passes it here; the case keeps the switch
            // complete.
            case Type::WaitScene:
                break;
            case Type::Click: {
                // The path is looked up when the click plays, not when the script is parsed, so it
                // can name an object that earlier entries caused to appear.
                const GameObject* target = GameObject::Find(e.text);
                const RectTransform* rt =
                    target != nullptr ? target->GetComponent<RectTransform>() : nullptr;
                if (rt == nullptr) {
                    Debug::LogError("Input script " + Quote(source_) + ": entry [" +
                                    std::to_string(index) + "] (click): no active interface " +
                                    "object at " + Quote(e.text) + "; the click is skipped.");
                    // Leaves only the switch: Feed still moves the cursor on, so the following
                    // entries play.
                    break;
                }
                const Vector2 centre = rt->screenCenter();
                // The tap is finger 0's, as a player's would be; a finger 0 still down lifts first.
                if (Input::GetFinger(0) != nullptr) Input::InjectPointerUp(0);
                // Press and release share one point, so the tap contains no movement that could
                // make it a drag.
                Input::InjectPointerDown(0, centre);
                Input::InjectPointerUp(0, centre);
                break;
            }
        }
    }

    std::vector<InputScript::Entry> entries_;
    std::string source_;
    // Index of the next entry to play. It equals entries_.size() when nothing is left, which also
    // holds before the first Start, when both are 0.
    size_t next_ = 0;
    // The real time the entries' times count from: start-up, or the opening of the scene the
    // last wait_scene waited for.
    double base_ = 0.0;
    // The handle from Input::AddFeed, needed to remove the feed again.
    int feed_ = 0;
};

using Player = BootService<ScriptPlayer>;

}  // namespace

bool InputScript::Parse(std::string_view text, const std::string& source,
                        std::vector<Entry>& entries) {
    const std::string where = "Input script " + Quote(source) + ": ";
    nlohmann::json document;
    std::string error;
    if (!Json::Parse(text, document, &error)) {
        Debug::LogError(where + "not valid JSON (" + error + "); nothing is played.");
        return false;
    }
    if (!document.is_array()) {
        Debug::LogError(where + "must be a JSON array of entries; nothing is played.");
        return false;
    }
    // Entries gather in a local list, so the caller's list stays untouched when any entry fails.
    std::vector<Entry> read;
    read.reserve(document.size());
    for (size_t i = 0; i < document.size(); ++i) {
        Entry entry;
        // The order check below runs only on an entry that is valid by itself. Times 1, 1 pass
        // because equal times are allowed; 1, 0.5 fail, unless the entry at 1 is a wait_scene.
        std::string problem = ReadEntry(document[i], entry);
        // Times after a wait_scene count from the scene's opening, so they start again.
        if (problem.empty() && !read.empty() && read.back().type != Entry::Type::WaitScene &&
            entry.time < read.back().time)
            problem = "has a time before the entry above it";
        if (!problem.empty()) {
            // The index counts from zero, as does the one in the player's click error, so both
            // point at the same array element.
            Debug::LogError(where + "entry [" + std::to_string(i) + "] " + problem +
                            "; nothing is played.");
            return false;
        }
        read.push_back(std::move(entry));
    }
    entries = std::move(read);
    return true;
}

bool InputScript::Load(const std::string& file, std::vector<Entry>& entries) {
    const std::string where = "Input script " + Quote(file) + ": ";
    const TextFileRead read = TextFile::Read(file, kMaximumScriptBytes);
    if (!read.ok()) {
        Debug::LogError(where + "cannot be read (" + read.reason + "); nothing is played.");
        return false;
    }
    return Parse(read.text, file, entries);
}

bool InputScript::Play(const std::string& file) {
    std::vector<Entry> entries;
    // Loading comes before the player is touched, so a bad file leaves a script that is already
    // playing undisturbed.
    if (!Load(file, entries)) return false;
    return Play(std::move(entries), file);
}

bool InputScript::Play(std::vector<Entry> entries, std::string source) {
    // The player belongs to a boot, so without a running engine the list is refused before
    // Player::Get is called.
    if (!Engine::isRunning()) {
        Debug::LogError("Input script " + Quote(source) + ": no engine is running to play it.");
        return false;
    }
    Player::Get()->Start(std::move(entries), std::move(source));
    return true;
}

bool InputScript::isPlaying() {
    const ScriptPlayer* p = Player::Current();
    // Having no player counts as not playing.
    return p != nullptr && p->playing();
}

void InputScript::Stop() {
    if (ScriptPlayer* p = Player::Current()) p->Stop();
}
