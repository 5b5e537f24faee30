/*
 * Interns property names in one process-wide table, where a map leads from name to id and a deque
 * from id back to name. The table is built on first use, and its constructor interns the shader's
 * own names before a caller can add one. Nothing is ever removed, so ids stay dense and the
 * references handed out stay valid.
 */
#include "platform/render/ShaderProperty.h"

#include <cassert>
#include <deque>
#include <functional>
#include <unordered_map>
#include <utility>

namespace {

struct NameHash {
    using is_transparent = void;
    // Hashing a view, together with the transparent equal_to, lets find() take a string_view
    // without building a std::string.
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// Every name interned in this process; an id is its index in `names`.
class Names {
public:
    Names() {
        const std::pair<int, std::string_view> known[] = {{ShaderProperty::kColor, "_Color"},
                                                          {ShaderProperty::kHColor, "_HColor"},
                                                          {ShaderProperty::kSColor, "_SColor"},
                                                          {ShaderProperty::kMainTex, "_MainTex"}};
        for (const auto& [id, name] : known) {
            [[maybe_unused]] const int made = Intern(name);
            assert(made == id && "the shader's own names are interned in the order of their ids");
        }
    }

    int Intern(std::string_view name) {
        if (auto it = ids_.find(name); it != ids_.end()) return it->second;
        // The next id is the current count, taken before the name is appended: after the four
        // known names, the first new one gets 4.
        const int id = static_cast<int>(names_.size());
        names_.emplace_back(name);
        ids_.emplace(names_.back(), id);
        return id;
    }
    const std::string& NameOf(int id) const {
        // A static empty string, because the result is a reference and must outlive the call.
        static const std::string kNone;
        return id >= 0 && static_cast<size_t>(id) < names_.size() ? names_[static_cast<size_t>(id)]
                                                                  : kNone;
    }

private:
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids_;
    std::deque<std::string> names_;  // a deque: names stay where they are as it grows
};

Names& Table() {
    static Names names;
    return names;
}

}  // namespace

int ShaderProperty::PropertyToID(std::string_view name) {
    return Table().Intern(name);
}

const std::string& ShaderProperty::NameOf(int id) {
    return Table().NameOf(id);
}
