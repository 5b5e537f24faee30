#include "game/level/RoadMaterial.h"

#include "platform/core/Engine.h"

#include "platform/core/BootService.h"

namespace {

std::shared_ptr<Material> MakeRoadMaterial() {
    auto road = std::make_shared<Material>(std::string(Material::kDefaultShader), "Road");
    // Untextured, the road still reads as asphalt until the theme gives it its texture.
    road->SetColor(Color(0.36f, 0.38f, 0.44f, 1.0f));
    return road;
}

struct RoadMaterialHolder {
    std::shared_ptr<Material> material = MakeRoadMaterial();
};

}  // namespace

std::shared_ptr<Material> RoadMaterial() {
    if (RoadMaterialHolder* holder = BootService<RoadMaterialHolder>::Get())
        return holder->material;
    return MakeRoadMaterial();
}
