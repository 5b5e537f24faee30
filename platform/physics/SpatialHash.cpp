#include "platform/physics/internal/SpatialHash.h"

#include <bit>
#include <limits>

namespace detail {

bool RayAabb(const Vector3& origin, const Vector3& inverseDirection, const Aabb& box, float maxT,
             float& enter, float& exit) {
    float t0 = 0.0f, t1 = maxT;
    for (int a = 0; a < 3; ++a) {
        if (std::isinf(inverseDirection[a])) {
            // Parallel to this slab: inside it or never.
            if (origin[a] < box.min[a] || origin[a] > box.max[a]) return false;
            continue;
        }
        float n = (box.min[a] - origin[a]) * inverseDirection[a];
        float f = (box.max[a] - origin[a]) * inverseDirection[a];
        if (n > f) std::swap(n, f);
        t0 = std::max(t0, n);
        t1 = std::min(t1, f);
        if (t0 > t1) return false;
    }
    enter = t0;
    exit = t1;
    return true;
}

namespace {

// A tenth of a layer below the median bottom of a sample of the boxes.
float FloorHeight(const Aabb* boxes, uint32_t count, float layerHeight) {
    float bottoms[64];
    int sampled = 0;
    const uint32_t stride = std::max(1u, count / 64);
    for (uint32_t i = 0; i < count && sampled < 64; i += stride) {
        if (std::isfinite(boxes[i].min.y)) bottoms[sampled++] = boxes[i].min.y;
    }
    if (sampled == 0) return 0.0f;
    std::nth_element(bottoms, bottoms + sampled / 2, bottoms + sampled);
    const float floor = bottoms[sampled / 2] - 0.1f * layerHeight;
    return std::clamp(floor, -1.0e6f, 1.0e6f);
}

}  // namespace

void SpatialHash::Build(const Aabb* boxes, uint32_t count, float baseCellSize) {
    boxes_ = boxes;
    count_ = count;
    boxTests_ = 0;
    const float base = std::isfinite(baseCellSize) && baseCellSize > 1e-4f ? baseCellSize : 1.0f;
    for (int l = 0; l < kLevels; ++l) {
        cell_[l] = l == 0 ? base : cell_[l - 1] * kLevelRatio;
        inverse_[l] = 1.0f / cell_[l];
        inverseY_[l] = 1.0f / (cell_[l] * kHeightRatio);
        levelItems_[l].clear();
        levelEntries_[l] = 0;
        levelBounds_[l] = {Vector3(std::numeric_limits<float>::max()),
                           Vector3(-std::numeric_limits<float>::max())};
    }
    occupied_ = 0;
    huge_.clear();
    level_.resize(count);
    floorY_ = FloorHeight(boxes, count, cell_[0] * kHeightRatio);

    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const Aabb& b = boxes[i];
        const Vector3 size = b.max - b.min;
        // Measured against the cells' width: their height is kHeightRatio times that.
        const float extent = std::max(std::max(size.x, size.z), size.y / kHeightRatio);
        if (!std::isfinite(extent) || extent < 0.0f) {
            level_[i] = kHuge;  // a broken box is kept out of the grid
            huge_.push_back(i);
            continue;
        }
        int l = 0;
        while (l < kLevels - 1 && extent > cell_[l])
            ++l;
        const uint64_t cells = RangeAt(b, l).cells();
        if (cells > kMaxCellsPerBox) {
            level_[i] = kHuge;
            huge_.push_back(i);
            continue;
        }
        level_[i] = static_cast<uint8_t>(l);
        levelItems_[l].push_back(i);
        occupied_ |= 1u << l;
        levelBounds_[l].min = glm::min(levelBounds_[l].min, b.min);
        levelBounds_[l].max = glm::max(levelBounds_[l].max, b.max);
        total += cells;
        levelEntries_[l] += cells;
    }
    for (int l = 0; l < kLevels; ++l) {
        if (occupied_ >> l & 1u) levelCells_[l] = RangeAt(levelBounds_[l], l);
    }

    // Counting sort of the (cell, level) entries into buckets.
    const uint32_t tableSize =
        std::bit_ceil(static_cast<uint32_t>(std::max<uint64_t>(total * 2, 16)));
    mask_ = tableSize - 1;
    start_.assign(tableSize + 1, 0);
    auto forEachCell = [&](uint32_t i, auto&& f) {
        const int l = level_[i];
        const CellRange r = RangeAt(boxes[i], l);
        for (int32_t z = r.z0; z <= r.z1; ++z)
            for (int32_t y = r.y0; y <= r.y1; ++y)
                for (int32_t x = r.x0; x <= r.x1; ++x)
                    f(x, y, z, l, (x == r.x0 ? 1 : 0) | (y == r.y0 ? 2 : 0) | (z == r.z0 ? 4 : 0));
    };
    for (int l = 0; l < kLevels; ++l) {
        for (const uint32_t i : levelItems_[l])
            forEachCell(i, [&](int32_t x, int32_t y, int32_t z, int lv, int) {
                ++start_[Bucket(x, y, z, lv) + 1];
            });
    }
    for (uint32_t b = 0; b < tableSize; ++b)
        start_[b + 1] += start_[b];
    cursor_.assign(start_.begin(), start_.end() - 1);
    entries_.resize(static_cast<size_t>(total));
    // Level by level, item by item: entries of a bucket stay in item order, which keeps the pair
    // order (and so the simulation) the same from run to run.
    for (int l = 0; l < kLevels; ++l) {
        for (const uint32_t i : levelItems_[l]) {
            const Aabb box = boxes[i];
            forEachCell(i, [&](int32_t x, int32_t y, int32_t z, int lv, int lowest) {
                // Field by field into place: a whole entry assembled first and then copied
                // stalls on reading back what was just written.
                Entry& e = entries_[cursor_[Bucket(x, y, z, lv)]++];
                e.box = box;
                e.item = i;
                e.x = x;
                e.y = y;
                e.z = z;
                e.level = static_cast<uint16_t>(lv);
                e.lowest = static_cast<uint8_t>(lowest);
            });
        }
    }
}

}  // namespace detail
