#pragma once
// A hierarchical uniform grid over boxes, rebuilt from scratch for every physics step.
//
// Guarantees: ForEachPair reports every pair of overlapping boxes exactly once, with no hash
// table that lives across steps and no allocation once the buffers have grown; the work is
// linear in the number of boxes for any mix of sizes (the cost per box depends on how crowded
// its cells are, not on how many boxes exist).
//
// How: level 0 has cells of the base size (about twice the typical dynamic collider), every
// further level cells four times as large. A box goes to the lowest level whose cells are at
// least as large as the box, so it covers at most two cells per axis, and is entered into each
// cell it covers. The (cell, level) keys are hashed into buckets by a counting sort, so that the
// entries of one cell lie side by side. Two boxes of one level meet in every cell they share;
// the pair is reported only from the cell that holds the lowest corner of their intersection,
// which both boxes cover, so it comes exactly once. A box looks for larger boxes by visiting its
// few cells on each occupied level above its own, with the same rule, or, on a level that holds
// only a handful of boxes, by testing them all. The rare box too large for
// every level is tested against all boxes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math/MathTypes.h"

namespace detail {

struct Aabb {
    Vector3 min{0.0f};
    Vector3 max{0.0f};
};

inline bool Overlaps(const Aabb& a, const Aabb& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// The entry and exit distances of a ray through a box, or false if it misses within [0, maxT].
bool RayAabb(const Vector3& origin, const Vector3& inverseDirection, const Aabb& box, float maxT,
             float& enter, float& exit);

class SpatialHash {
public:
    static constexpr int kLevels = 8;
    static constexpr float kLevelRatio = 4.0f;
    // Most of a game world lies on the ground: a crowd is many boxes side by side and few on
    // top of each other, so cells this many times taller than wide hold a crowd in one layer.
    static constexpr float kHeightRatio = 4.0f;
    // Boxes that would cover more cells than this on their level are tested against everything.
    static constexpr uint64_t kMaxCellsPerBox = 4096;
    // A level above a box's own with at most this many boxes is tested whole, not cell by cell.
    static constexpr size_t kFewItems = 8;

    // Indexes `count` boxes; item i is boxes[i]. The boxes must stay in place (and may be moved a
    // little) until the next Build.
    void Build(const Aabb* boxes, uint32_t count, float baseCellSize);

    // report(i, j) once for every pair of overlapping boxes.
    template <class Report>
    void ForEachPair(Report&& report);
    // visit(i) once for every box that overlaps `box`.
    template <class Visit>
    void QueryBox(const Aabb& box, Visit&& visit) const;
    // visit(i, maxT) for the boxes near the ray in roughly nearest-first order; visit may lower
    // maxT (a closer hit) to stop the walk early. A box can be visited more than once.
    template <class Visit>
    void QueryRay(const Vector3& origin, const Vector3& direction, float maxT, Visit&& visit) const;

    uint32_t count() const { return count_; }
    float baseCellSize() const { return cell_[0]; }
    // Box-against-box tests made since the last Build, by pair finding and queries.
    uint64_t boxTests() const { return boxTests_; }

private:
    static constexpr uint8_t kHuge = 0xFF;
    // The box travels with the entry, so that the pair loop reads one array front to back.
    struct Entry {
        Aabb box;
        uint32_t item;
        int32_t x, y, z;
        uint16_t level;
        uint8_t lowest;  // bit per axis: this is the lowest cell of the box on that axis
    };
    struct CellRange {
        int32_t x0, y0, z0, x1, y1, z1;
        uint64_t cells() const {
            return uint64_t(x1 - x0 + 1) * uint64_t(y1 - y0 + 1) * uint64_t(z1 - z0 + 1);
        }
    };

    int32_t Coord(float v, int level) const {
        const float c = std::floor(v * inverse_[level]);
        return static_cast<int32_t>(std::clamp(c, -1.0e9f, 1.0e9f));
    }
    int32_t CoordY(float v, int level) const {
        const float c = std::floor((v - floorY_) * inverseY_[level]);
        return static_cast<int32_t>(std::clamp(c, -1.0e9f, 1.0e9f));
    }
    CellRange RangeAt(const Aabb& b, int level) const {
        return {Coord(b.min.x, level), CoordY(b.min.y, level), Coord(b.min.z, level),
                Coord(b.max.x, level), CoordY(b.max.y, level), Coord(b.max.z, level)};
    }
    static CellRange Clip(CellRange r, const CellRange& bounds) {
        r.x0 = std::max(r.x0, bounds.x0);
        r.y0 = std::max(r.y0, bounds.y0);
        r.z0 = std::max(r.z0, bounds.z0);
        r.x1 = std::min(r.x1, bounds.x1);
        r.y1 = std::min(r.y1, bounds.y1);
        r.z1 = std::min(r.z1, bounds.z1);
        return r;
    }
    static bool Empty(const CellRange& r) { return r.x0 > r.x1 || r.y0 > r.y1 || r.z0 > r.z1; }
    uint32_t Bucket(int32_t x, int32_t y, int32_t z, int32_t level) const {
        uint32_t h = static_cast<uint32_t>(x) * 73856093u;
        h ^= static_cast<uint32_t>(y) * 19349663u;
        h ^= static_cast<uint32_t>(z) * 83492791u;
        h ^= static_cast<uint32_t>(level) * 2654435761u;
        h ^= h >> 15;
        return h & mask_;
    }
    // The lowest corner of the overlap of a and b lies in this cell. That corner's cell is, per
    // axis, the larger of the two boxes' lowest cells; in a cell both cover, it is this cell
    // exactly when on each axis it is the lowest cell of one of them, which the entries record
    // (Entry::lowest), so ownership is settled before the boxes are even compared.
    bool OwnsPair(const Aabb& a, const Aabb& b, int32_t x, int32_t y, int32_t z, int level) const {
        return Coord(std::max(a.min.x, b.min.x), level) == x &&
               CoordY(std::max(a.min.y, b.min.y), level) == y &&
               Coord(std::max(a.min.z, b.min.z), level) == z;
    }
    // visit(entry) for the entries of one cell.
    template <class Visit>
    void VisitCell(int32_t x, int32_t y, int32_t z, int level, Visit&& visit) const {
        const uint32_t b = Bucket(x, y, z, level);
        for (uint32_t e = start_[b], end = start_[b + 1]; e < end; ++e) {
            const Entry& en = entries_[e];
            if (en.x == x && en.y == y && en.z == z && en.level == level) visit(en);
        }
    }

    const Aabb* boxes_ = nullptr;
    uint32_t count_ = 0;
    float cell_[kLevels] = {};
    float inverse_[kLevels] = {};
    float inverseY_[kLevels] = {};  // cells are taller than wide: worlds are mostly flat
    // A height where layers of cells meet, a little below where most boxes start: boxes resting
    // on a common ground then lie in one layer rather than straddling two.
    float floorY_ = 0.0f;
    uint32_t mask_ = 0;
    uint32_t occupied_ = 0;  // bit per level that holds boxes
    std::vector<uint32_t> start_{0, 0};
    std::vector<uint32_t> cursor_;
    std::vector<Entry> entries_;
    std::vector<uint8_t> level_;
    std::vector<uint32_t> levelItems_[kLevels];
    uint64_t levelEntries_[kLevels] = {};
    CellRange levelCells_[kLevels] = {};
    Aabb levelBounds_[kLevels];
    std::vector<uint32_t> huge_;
    mutable uint64_t boxTests_ = 0;
};

template <class Report>
void SpatialHash::ForEachPair(Report&& report) {
    uint64_t tests = 0;  // counted here: `report` could write anywhere, the member too
    // Boxes of one level, in the cells they share.
    const uint32_t buckets = mask_ + 1;
    for (uint32_t b = 0; b < buckets; ++b) {
        const uint32_t begin = start_[b], end = start_[b + 1];
        if (end - begin < 2) continue;
        for (uint32_t i = begin; i + 1 < end; ++i) {
            const Entry& ei = entries_[i];
            for (uint32_t j = i + 1; j < end; ++j) {
                const Entry& ej = entries_[j];
                // Every condition at once, without a branch each: entries of a bucket are few
                // and the outcomes random, where branches would be mispredicted half the time.
                const bool candidate = ((ei.lowest | ej.lowest) == 7) & (ej.x == ei.x) &
                                       (ej.y == ei.y) & (ej.z == ei.z) & (ej.level == ei.level);
                if (!candidate) continue;  // another cell, or another shared cell owns the pair
                ++tests;
                const Aabb& p = ei.box;
                const Aabb& q = ej.box;
                const bool overlap = (p.min.x <= q.max.x) & (q.min.x <= p.max.x) &
                                     (p.min.y <= q.max.y) & (q.min.y <= p.max.y) &
                                     (p.min.z <= q.max.z) & (q.min.z <= p.max.z);
                if (overlap) report(ei.item, ej.item);
            }
        }
    }
    // Each box against the larger boxes of the levels above its own.
    for (int la = 0; la < kLevels - 1; ++la) {
        if ((occupied_ >> la & 1u) == 0 || (occupied_ >> (la + 1)) == 0) continue;
        for (const uint32_t a : levelItems_[la]) {
            const Aabb& ba = boxes_[a];
            for (int lb = la + 1; lb < kLevels; ++lb) {
                if ((occupied_ >> lb & 1u) == 0) continue;
                if (levelItems_[lb].size() <= kFewItems) {
                    // A handful of large boxes (the road, the ground, a crowd's trigger): testing
                    // them all is cheaper than looking up cells, and reports each pair once.
                    for (const uint32_t e : levelItems_[lb]) {
                        ++tests;
                        if (Overlaps(ba, boxes_[e])) report(a, e);
                    }
                    continue;
                }
                const CellRange r = Clip(RangeAt(ba, lb), levelCells_[lb]);
                if (Empty(r)) continue;
                const CellRange own = RangeAt(ba, lb);
                for (int32_t z = r.z0; z <= r.z1; ++z)
                    for (int32_t y = r.y0; y <= r.y1; ++y)
                        for (int32_t x = r.x0; x <= r.x1; ++x) {
                            const uint8_t lowest = (x == own.x0 ? 1 : 0) | (y == own.y0 ? 2 : 0) |
                                                   (z == own.z0 ? 4 : 0);
                            VisitCell(x, y, z, lb, [&](const Entry& e) {
                                if ((lowest | e.lowest) != 7) return;
                                ++tests;
                                if (Overlaps(ba, boxes_[e.item])) report(a, e.item);
                            });
                        }
            }
        }
    }
    // The few boxes too large for any level.
    for (size_t k = 0; k < huge_.size(); ++k) {
        const uint32_t h = huge_[k];
        for (uint32_t i = 0; i < count_; ++i) {
            if (i == h) continue;
            if (level_[i] == kHuge && i < h) continue;  // that pair came from i's turn
            ++tests;
            if (Overlaps(boxes_[h], boxes_[i])) report(h, i);
        }
    }
    boxTests_ += tests;
}

template <class Visit>
void SpatialHash::QueryBox(const Aabb& box, Visit&& visit) const {
    for (int l = 0; l < kLevels; ++l) {
        if ((occupied_ >> l & 1u) == 0) continue;
        const CellRange r = Clip(RangeAt(box, l), levelCells_[l]);
        if (Empty(r)) continue;
        // The entries the cells would show, as the level holds them on average.
        const double shown = static_cast<double>(r.cells()) *
                             static_cast<double>(levelEntries_[l]) /
                             static_cast<double>(levelCells_[l].cells());
        if (shown >= static_cast<double>(levelItems_[l].size())) {
            // The cells would show more entries than the level has boxes: test them all.
            for (const uint32_t i : levelItems_[l]) {
                ++boxTests_;
                if (Overlaps(box, boxes_[i])) visit(i);
            }
            continue;
        }
        for (int32_t z = r.z0; z <= r.z1; ++z)
            for (int32_t y = r.y0; y <= r.y1; ++y)
                for (int32_t x = r.x0; x <= r.x1; ++x)
                    VisitCell(x, y, z, l, [&](const Entry& e) {
                        ++boxTests_;
                        if (Overlaps(box, boxes_[e.item]) &&
                            OwnsPair(box, boxes_[e.item], x, y, z, l))
                            visit(e.item);
                    });
    }
    for (const uint32_t h : huge_) {
        ++boxTests_;
        if (Overlaps(box, boxes_[h])) visit(h);
    }
}

template <class Visit>
void SpatialHash::QueryRay(const Vector3& origin, const Vector3& direction, float maxT,
                           Visit&& visit) const {
    const Vector3 inv(direction.x != 0.0f ? 1.0f / direction.x : INFINITY,
                      direction.y != 0.0f ? 1.0f / direction.y : INFINITY,
                      direction.z != 0.0f ? 1.0f / direction.z : INFINITY);
    auto visitIfHit = [&](uint32_t i) {
        float t0, t1;
        ++boxTests_;
        if (RayAabb(origin, inv, boxes_[i], maxT, t0, t1)) visit(i, maxT);
    };
    for (int l = 0; l < kLevels; ++l) {
        if ((occupied_ >> l & 1u) == 0) continue;
        float t0, t1;
        if (!RayAabb(origin, inv, levelBounds_[l], maxT, t0, t1)) continue;
        const float cell = cell_[l];
        const float size[3] = {cell, cell * kHeightRatio, cell};
        const float offset[3] = {0.0f, floorY_, 0.0f};
        // Roughly the cells the walk would visit; a sparse level is cheaper to test whole.
        const float estimate = (t1 - t0) / cell * 3.0f + 1.0f;
        if (!(estimate < static_cast<float>(levelItems_[l].size()))) {
            for (const uint32_t i : levelItems_[l])
                visitIfHit(i);
            continue;
        }
        // Walk the cells the ray crosses, nearest first.
        const Vector3 p = origin + direction * t0;
        int32_t c[3] = {Coord(p.x, l), CoordY(p.y, l), Coord(p.z, l)};
        int32_t step[3];
        float next[3], delta[3];
        for (int a = 0; a < 3; ++a) {
            const int32_t lo = a == 0   ? levelCells_[l].x0
                               : a == 1 ? levelCells_[l].y0
                                        : levelCells_[l].z0;
            const int32_t hi = a == 0   ? levelCells_[l].x1
                               : a == 1 ? levelCells_[l].y1
                                        : levelCells_[l].z1;
            c[a] = std::clamp(c[a], lo, hi);
            if (direction[a] > 0.0f) {
                step[a] = 1;
                next[a] =
                    ((static_cast<float>(c[a]) + 1.0f) * size[a] + offset[a] - origin[a]) * inv[a];
                delta[a] = size[a] * inv[a];
            } else if (direction[a] < 0.0f) {
                step[a] = -1;
                next[a] = (static_cast<float>(c[a]) * size[a] + offset[a] - origin[a]) * inv[a];
                delta[a] = -size[a] * inv[a];
            } else {
                step[a] = 0;
                next[a] = INFINITY;
                delta[a] = INFINITY;
            }
        }
        float t = t0;
        for (int guard = 0; guard < 1'000'000; ++guard) {
            // Entries larger than this cell were entered in every cell they cover, so the cell
            // holds every box the ray can meet here.
            VisitCell(c[0], c[1], c[2], l, [&](const Entry& e) { visitIfHit(e.item); });
            const int a =
                next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
            t = next[a];
            if (t > t1 || t > maxT) break;
            c[a] += step[a];
            next[a] += delta[a];
        }
    }
    for (const uint32_t h : huge_)
        visitIfHit(h);
}

}  // namespace detail
