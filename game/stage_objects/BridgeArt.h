#pragma once
// The look of the bridges and the floor button: meshes built once per process, materials once per
// engine boot (shared by every copy, so that copies batch).
//
// A moving platform is modelled one unit wide and one long (its bridge scales it to its size),
// its top at y = 0: a slab whose colour its bridge sets per platform, a dark rim around its top
// and bright bumpers on the two ends that slide across the road. A drawbridge half is modelled one
// unit long along z, centred on z = 0 (its bridge stretches it to half the bridge's length), the
// full width of the road: a planked wooden deck between two steel girders, with iron straps and
// cross beams under it. The button is a big round push button: a dark plinth, a bright ring and a
// domed top that its bridge's button tints when pressed.
#include <memory>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace BridgeArt {

inline constexpr float PLATFORM_THICKNESS = 0.55f;
inline constexpr float DECK_WIDTH = 10.0f;
inline constexpr float DECK_THICKNESS = 0.45f;
inline constexpr float HINGE_RADIUS = 0.3f;
inline constexpr float BUTTON_RADIUS = 1.5f;
inline constexpr float BUTTON_TOP_HEIGHT = 0.3f;

const std::shared_ptr<Mesh>& PlatformSlabMesh();
// Sub-meshes: 0 the rim, 1 the end bumpers.
const std::shared_ptr<Mesh>& PlatformTrimMesh();
const std::shared_ptr<Mesh>& DeckMesh();
// Sub-meshes: 0 the girders, 1 the iron straps and cross beams.
const std::shared_ptr<Mesh>& DeckTrimMesh();
// Along x, centred on the hinge's axis.
const std::shared_ptr<Mesh>& HingeMesh();
const std::shared_ptr<Mesh>& ButtonPlinthMesh();
const std::shared_ptr<Mesh>& ButtonRingMesh();
const std::shared_ptr<Mesh>& ButtonTopMesh();

// White, so that the colour its bridge gives each platform shows as given.
const std::shared_ptr<Material>& PlatformMaterial();
const std::shared_ptr<Material>& PlatformRimMaterial();
const std::shared_ptr<Material>& PlatformBumperMaterial();
const std::shared_ptr<Material>& DeckMaterial();
const std::shared_ptr<Material>& GirderMaterial();
const std::shared_ptr<Material>& IronMaterial();
const std::shared_ptr<Material>& ButtonPlinthMaterial();
const std::shared_ptr<Material>& ButtonRingMaterial();
const std::shared_ptr<Material>& ButtonTopMaterial();

}  // namespace BridgeArt
