#pragma once
// Small helpers shared by the maker's games: colours, vectors, lists and dictionaries, rich text,
// object lifetime.
//
// Out-of-range reads never fail: GetIndexOrHighest answers the nearest end of the list (or the
// caller's default for an empty one) and GetDict the value type's default, each with an error
// line when asked to report.
#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"

class GameObject;

namespace Kestrelway::Utils {

class CommonFunctions {
public:
    // "Tap [here]" with "red" gives "Tap <color=red>here</color>".
    static std::string HighlightText(std::string_view str, std::string_view color);
    // Interface text is not wrapped when drawn: this breaks `text` between words into lines of at
    // most `width` characters (a longer word keeps a line of its own); width 0 leaves it as it is.
    static std::string BreakIntoLines(std::string_view text, size_t width);

    // Detaches `gO` from its parent and keeps it across scene changes.
    static void SetRootThenDontDestroy(GameObject* gO);

    static Color SetAlpha(Color col, float alpha) { return {col.r, col.g, col.b, alpha}; }
    static Color SetColorKeepAlpha(Color col, Color newCol) {
        return {newCol.r, newCol.g, newCol.b, col.a};
    }

    // A uniformly random element; the list must not be empty.
    template <class T>
    static const T& GetRandom(const std::vector<T>& list) {
        return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
    }

    // The value under `index`, or the value type's default (with an error line when `showError`).
    template <class Map>
    static typename Map::mapped_type GetDict(const Map& dict, const typename Map::key_type& index,
                                             bool showError) {
        if (auto it = dict.find(index); it != dict.end()) return it->second;
        if (showError) Debug::LogError("Error: dictionary does not contain index " + Text(index));
        return typename Map::mapped_type{};
    }

    // The element at `index`; outside the list (with an error line when `showError`): the
    // first element for a negative index, the last past the end, `p_Default` for an empty list.
    template <class T>
    static T GetIndexOrHighest(const std::vector<T>& list, int index, bool showError,
                               T p_Default = T{}) {
        return IndexOrHighest(list.data(), list.size(), index, showError, std::move(p_Default));
    }
    template <class T, size_t N>
    static T GetIndexOrHighest(const std::array<T, N>& array, int index, bool showError,
                               T p_Default = T{}) {
        return IndexOrHighest(array.data(), N, index, showError, std::move(p_Default));
    }
    // One-based access: GetIndexOrHighest(list, id - 1, true).
    template <class List>
    static auto GetArrayStartAtOne(const List& list, int id) {
        return GetIndexOrHighest(list, id - 1, true);
    }

    // Shuffles in place: element i swaps with a random one from i to the end, for each i but the
    // last. Without a generator, one is seeded from the game's random source.
    template <class T>
    static void Shuffle(std::vector<T>& list, std::mt19937* rnd = nullptr) {
        std::mt19937 own = rnd == nullptr ? FreshGenerator() : std::mt19937{};
        std::mt19937& g = rnd != nullptr ? *rnd : own;
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            std::uniform_int_distribution<size_t> pick(i, list.size() - 1);
            std::swap(list[i], list[pick(g)]);
        }
    }
    // The same pairs in a random order (a map keeps its keys sorted, so the order is a list).
    template <class Map>
    static std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>> Shuffle(
        const Map& source) {
        std::mt19937 g = FreshGenerator();
        std::vector<
            std::pair<unsigned, std::pair<typename Map::key_type, typename Map::mapped_type>>>
            keyed;
        keyed.reserve(source.size());
        for (const auto& pair : source)
            keyed.push_back({static_cast<unsigned>(g() >> 1), {pair.first, pair.second}});
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>> out;
        out.reserve(keyed.size());
        for (auto& entry : keyed)
            out.push_back(std::move(entry.second));
        return out;
    }

    template <class T>
    static void Swap(std::vector<T>& list, size_t i, size_t j) {
        std::swap(list[i], list[j]);
    }

    static Vector3 SetX(Vector3 v, float x) { return {x, v.y, v.z}; }
    static Vector3 SetY(Vector3 v, float y) { return {v.x, y, v.z}; }
    static Vector3 SetZ(Vector3 v, float z) { return {v.x, v.y, z}; }
    static Vector2 SetX(Vector2 v, float x) { return {x, v.y}; }
    static Vector2 SetY(Vector2 v, float y) { return {v.x, y}; }
    // A 2-vector laid on the ground plane: (x, 0, y).
    static Vector3 YToZ(Vector2 vect) { return {vect.x, 0.0f, vect.y}; }

    // The angle from `from` to `to` in degrees, 0 to 360: past 180 when `to` points more than 90
    // degrees away from +x.
    static float GetAngle360(Vector3 from, Vector3 to);

    static bool IsInLayerMask(const GameObject& obj, int mask);

    // "Begin List", then one line per element.
    template <class List>
    static void LogElements(const List& list) {
        Debug::Log("Begin List");
        for (const auto& element : list)
            Debug::Log(Text(element));
    }

private:
    template <class T>
    static std::string Text(const T& value) {
        if constexpr (requires(std::ostream & os) { os << value; }) {
            std::ostringstream text;
            text << value;
            return text.str();
        } else {
            return "(value)";
        }
    }

    template <class T>
    static T IndexOrHighest(const T* items, size_t count, int index, bool showError, T p_Default) {
        if (index >= 0 && static_cast<size_t>(index) < count) return items[index];
        if (showError) Debug::LogError("Error: array out of bound, index " + std::to_string(index));
        if (count == 0) return p_Default;
        return index < 0 ? items[0] : items[count - 1];
    }

    static std::mt19937 FreshGenerator();
};

}  // namespace Kestrelway::Utils
