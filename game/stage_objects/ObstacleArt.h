#pragma once
// The obstacles' look, built in code: what kills is painted in the danger colour with white
// bands, what only stands there (posts, frames, rails) in steel and dark grey. Meshes are built
// once per process and shared; materials once per boot.
//
// The sizes below are the meshes' own, so that the templates fit their colliders to them.
#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ObstacleArt {

// Spinner: a post in the middle of the road, and arms turning about it at waist height.
inline constexpr float SPINNER_POST_RADIUS = 0.32f;
inline constexpr float SPINNER_POST_HEIGHT = 1.3f;
inline constexpr float SPINNER_ARM_HEIGHT = 0.95f;  // the arms' centre line above the road
inline constexpr float SPINNER_ARM_THICKNESS = 0.5f;
inline constexpr float SPINNER_ARM_START = 0.45f;  // the arms begin this far from the axis
inline constexpr float BAR_ARM_LENGTH = 3.7f;      // set 1: two arms
inline constexpr float CROSS_ARM_LENGTH = 3.2f;    // set 2: four arms
inline constexpr float MACE_ARM_LENGTH = 2.6f;     // set 3: two arms with a spiked ball each
inline constexpr float MACE_BALL_RADIUS = 0.6f;

// Slider: a banded block.
inline constexpr float SLIDER_WIDTH = 2.6f;
inline constexpr float SLIDER_HEIGHT = 1.9f;
inline constexpr float SLIDER_DEPTH = 1.2f;
inline constexpr float SLIDER_LIFT = 0.04f;  // its underside above the road

// Hammer: a post at the road's edge with the pivot on top; the arm along the pivot's +y and the
// head across its end, its axis square to the arm in the plane the arm swings in, so that the
// hammer strikes the road with the head's end face.
inline constexpr float HAMMER_HEAD_RADIUS = 0.85f;
inline constexpr float HAMMER_HEAD_LENGTH = 2.2f;
inline constexpr float HAMMER_PIVOT_HEIGHT = HAMMER_HEAD_LENGTH * 0.5f + 0.05f;
inline constexpr float HAMMER_ARM_LENGTH = 3.6f;  // pivot to the head's axis
inline constexpr float HAMMER_ARM_THICKNESS = 0.34f;

// Two slots: 0 the danger colour, 1 the white bands.
const std::vector<std::shared_ptr<Material>>& DangerMaterials();
// Three: the two above and 2, a dark trim.
const std::vector<std::shared_ptr<Material>>& TrimmedDangerMaterials();
// Two slots: 0 steel, 1 dark grey.
const std::vector<std::shared_ptr<Material>>& FrameMaterials();
// Unlit and blended, for the dust of an impact.
const std::shared_ptr<Material>& DustMaterial();

// Sub-mesh 0 steel, 1 dark: the post from the road up, on a dark foot.
const std::shared_ptr<Mesh>& SpinnerPostMesh();
// Danger: the cap turning on top of the post.
const std::shared_ptr<Mesh>& SpinnerHubMesh();
// Danger: one arm along +x from SPINNER_ARM_START, at SPINNER_ARM_HEIGHT.
const std::shared_ptr<Mesh>& BarArmMesh();
const std::shared_ptr<Mesh>& CrossArmMesh();
const std::shared_ptr<Mesh>& MaceArmMesh();

// Trimmed danger: the block, standing on y = SLIDER_LIFT, centred on x and z.
const std::shared_ptr<Mesh>& SliderBlockMesh();
// Frame: a flat slot one unit long along x, centred, for the road under a slide.
const std::shared_ptr<Mesh>& SlideRailMesh();

// Frame: the hammer's post from the road up to its pivot, with the pivot's housing.
const std::shared_ptr<Mesh>& HammerPostMesh();
// Danger: the arm from the pivot along +y.
const std::shared_ptr<Mesh>& HammerArmMesh();
// Danger: the head around its own origin, its axis along x.
const std::shared_ptr<Mesh>& HammerHeadMesh();

}  // namespace ObstacleArt
