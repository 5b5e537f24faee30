#include "platform/backends/sdl/GlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/backends/sdl/FontAtlas.h"
#include "platform/backends/sdl/GlApi.h"
#include "platform/backends/sdl/ProceduralTextures.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Shaders. The version line is put in front at build time (ES 3.0 or GL 3.3 core).

constexpr const char* kToonVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
layout(location = 7) in vec4 iMain;
layout(location = 8) in vec4 iHigh;
layout(location = 9) in vec4 iShadow;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;  // scale xy, offset zw
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vMain;
out vec4 vHigh;
out vec4 vShadow;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vec3 n = vec3(dot(iRow0.xyz, aNormal), dot(iRow1.xyz, aNormal), dot(iRow2.xyz, aNormal));
    vNormal = n;
    vWorld = world;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vMain = iMain * aColor;
    vHigh = iHigh * aColor;
    vShadow = iShadow * aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

constexpr const char* kFogFunction = R"(
uniform int uFogMode;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec4 uFogColor;
uniform vec3 uFogParams;  // start, end, density
uniform vec3 uCameraPosition;
vec3 applyFog(vec3 color, vec3 world) {
    if (uFogMode == 0) return color;
    float d = length(world - uCameraPosition);
    float f = 1.0;
    if (uFogMode == 1) f = (uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.0001);
    else if (uFogMode == 2) f = exp(-uFogParams.z * d);
    else { float k = uFogParams.z * d; f = exp(-k * k); }
    return mix(uFogColor.rgb, color, clamp(f, 0.0, 1.0));
}
)";

constexpr const char* kToonFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vMain;
in vec4 vHigh;
in vec4 vShadow;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2D uTexture;
uniform float uTextureGain;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float ndl = dot(n, -uLightDirection);
    // Three hard bands with a narrow soft edge: shadow, main, highlight.
    float lit = smoothstep(-0.05, 0.05, ndl);
    float high = smoothstep(0.72, 0.78, ndl);
    vec4 tex = texture(uTexture, vUv) * vec4(vec3(uTextureGain), 1.0);
    vec3 mainColor = vMain.rgb * tex.rgb;
    vec3 shadowColor = vShadow.rgb * tex.rgb;
    vec3 highColor = vHigh.rgb * tex.rgb;
    vec3 color = mix(shadowColor, mix(mainColor, highColor, high), lit);
    color = color * uLightColor + uAmbient * mainColor;
    // Surfaces turning away from the eye darken towards the shadow colour: every silhouette gets
    // a soft dark edge, so that stickmen in a packed crowd stay apart from those behind them.
    // Ground and road (facing up) keep their colour however flat the view is.
    float facing = dot(n, normalize(uCameraPosition - vWorld));
    float edge = smoothstep(0.45, 0.1, facing) * (1.0 - smoothstep(0.6, 0.9, n.y));
    color = mix(color, shadowColor * 0.8, edge * 0.85);
    fragColor = vec4(applyFog(color, vWorld), vMain.a * tex.a);
}
)";

constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
flat out int vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    vMode = int(aMode + 0.5);
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

constexpr const char* kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
flat in int vMode;
uniform sampler2D uSprites;
uniform sampler2D uFont;
uniform int uUseFog;
out vec4 fragColor;
void main() {
    vec4 c;
    if (vMode == 1) {
        // Font atlas coverage, sharpened a little so small labels stay crisp.
        float a = texture(uFont, vUv).r;
        c = vec4(vColor.rgb, vColor.a * smoothstep(0.15, 0.65, a));
    } else if (vMode == 2) {
        // A soft round particle.
        vec2 d = vUv * 2.0 - 1.0;
        float r = dot(d, d);
        c = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.55, 1.0, r)));
    } else {
        c = texture(uSprites, vUv) * vColor;
    }
    if (c.a <= 0.003) discard;
    if (uUseFog != 0) c.rgb = applyFog(c.rgb, vWorld);
    fragColor = c;
}
)";

// ---------------------------------------------------------------------------------------------

constexpr int kInstanceFloats = 24;  // three rows of the matrix, three colours
constexpr int kQuadFloats = 10;      // position 3, uv 2, colour 4, mode 1
constexpr int kMeshFloats = 12;      // position 3, normal 3, uv 2, colour 4
constexpr int kUnusedFramesBeforeEviction = 240;

enum QuadMode { kSprite = 0, kGlyph = 1, kParticle = 2 };

struct Rgba {
    float r, g, b, a;
};

Rgba ToRgba(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

Color Highlight(const Color& main) {
    return Color::Lerp(main, Color::white(), 0.35f).WithAlpha(main.a);
}
Color Shadow(const Color& main) {
    return Color(main.r * 0.58f, main.g * 0.6f, main.b * 0.7f, main.a);
}

struct MeshDraw {
    const Mesh* mesh;
    int subMesh;
    const TextureImage* texture;  // null: white
    float uv[4];
    bool transparent;
    int firstInstance;
    int instanceCount;
};

struct CameraPass {
    int viewport[4];
    CameraClearFlags clear;
    Color background;
    Matrix4x4 viewProjection;
    Vector3 position;
    size_t firstDraw = 0, drawCount = 0;
    size_t firstQuad = 0, quadCount = 0;  // world quads (texts and particles), in vertices
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
    std::vector<std::pair<size_t, int>> subMeshes;  // byte offset, index count
    int lastUsed = 0;
};

GLuint Compile(GLenum kind, const std::string& source) {
    GlApi& g = gl();
    const GLuint shader = g.CreateShader(kind);
    const char* text = source.c_str();
    g.ShaderSource(shader, 1, &text, nullptr);
    g.CompileShader(shader);
    GLint ok = 0;
    g.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        g.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        Debug::LogError(std::string("Renderer: a shader did not compile: ") + log);
        g.DeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const std::string& header, const char* vertex, const char* fragment) {
    GlApi& g = gl();
    const GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER,
                              header + "precision mediump float;\n" + kFogFunction + fragment);
    if (vs == 0 || fs == 0) return 0;
    const GLuint program = g.CreateProgram();
    g.AttachShader(program, vs);
    g.AttachShader(program, fs);
    g.LinkProgram(program);
    g.DeleteShader(vs);
    g.DeleteShader(fs);
    GLint ok = 0;
    g.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        g.GetProgramInfoLog(program, sizeof log, nullptr, log);
        Debug::LogError(std::string("Renderer: a shader program did not link: ") + log);
        g.DeleteProgram(program);
        return 0;
    }
    return program;
}

double MillisecondsSince(uint64_t start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

struct GlRenderer::Impl {
    // GL objects.
    GLuint toon = 0, quad = 0;
    GLuint instanceBuffer = 0, quadBuffer = 0, quadVao = 0;
    GLuint spriteTexture = 0, fontTexture = 0, whiteTexture = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<const TextureImage*, GLuint> textures;
    int frame = 0;

    // Uniform locations.
    struct {
        GLint viewProjection, uvTransform, lightDirection, lightColor, ambient, texture,
            textureGain, fogMode, fogColor, fogParams, cameraPosition;
    } toonU{};
    struct {
        GLint matrix, sprites, font, useFog, fogMode, fogColor, fogParams, cameraPosition;
    } quadU{};

    FontAtlas font;

    // The prepare pass's output, reused from frame to frame.
    std::vector<CameraPass> passes;
    std::vector<MeshDraw> draws;
    std::vector<float> instances;
    std::vector<float> quads;  // world quads of every pass, then the interface's
    size_t uiFirstQuad = 0;
    std::vector<FontAtlas::Quad> glyphs;
    std::vector<UiLayout::DrawItem> uiItems;
    Vector3 lightDirection{0.0f};
    Vector3 lightColor{1.0f};
    Vector3 ambient{0.0f};
    int width = 0, height = 0;

    void Prepare(RendererStats& stats);
    void PrepareCamera(const Camera& camera, RendererStats& stats);
    void PrepareTexts(const Camera& camera);
    void PrepareParticles(const Camera& camera);
    void PrepareInterface();
    void PushQuad(const Vector3 corners[4], const float uv[4], const Rgba& c, QuadMode mode);
    void PushText(const FontAtlas::Quad& g, const Matrix4x4& m, const Rgba& c);
    void Submit(RendererStats& stats);
    void SetFog(GLint mode, GLint color, GLint params, GLint camera, const Vector3& position);
    GpuMesh* Upload(const Mesh& mesh);
    GLuint TextureOf(const TextureImage* image);
    void EvictUnused();
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(bool gles) {
    Impl& m = *impl_;
    GlApi& g = gl();
    const std::string header = gles ? "#version 300 es\n" : "#version 330 core\n";
    m.toon = Link(header, kToonVertex, kToonFragment);
    m.quad = Link(header, kQuadVertex, kQuadFragment);
    if (m.toon == 0 || m.quad == 0) return false;

    auto u = [&](GLuint program, const char* name) { return g.GetUniformLocation(program, name); };
    m.toonU = {
        u(m.toon, "uViewProjection"), u(m.toon, "uUvTransform"),   u(m.toon, "uLightDirection"),
        u(m.toon, "uLightColor"),     u(m.toon, "uAmbient"),       u(m.toon, "uTexture"),
        u(m.toon, "uTextureGain"),    u(m.toon, "uFogMode"),       u(m.toon, "uFogColor"),
        u(m.toon, "uFogParams"),      u(m.toon, "uCameraPosition")};
    m.quadU = {u(m.quad, "uMatrix"),    u(m.quad, "uSprites"),       u(m.quad, "uFont"),
               u(m.quad, "uUseFog"),    u(m.quad, "uFogMode"),       u(m.quad, "uFogColor"),
               u(m.quad, "uFogParams"), u(m.quad, "uCameraPosition")};

    g.GenBuffers(1, &m.instanceBuffer);
    g.GenBuffers(1, &m.quadBuffer);
    g.GenVertexArrays(1, &m.quadVao);
    g.BindVertexArray(m.quadVao);
    g.BindBuffer(GL_ARRAY_BUFFER, m.quadBuffer);
    const GLsizei stride = kQuadFloats * sizeof(float);
    g.EnableVertexAttribArray(0);
    g.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    g.EnableVertexAttribArray(1);
    g.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    g.EnableVertexAttribArray(2);
    g.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(5 * sizeof(float)));
    g.EnableVertexAttribArray(3);
    g.VertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(9 * sizeof(float)));
    g.BindVertexArray(0);

    static const TextureImage kWhite{1, 1, {255, 255, 255, 255}, false, 1.0f};
    m.whiteTexture = m.TextureOf(&kWhite);
    m.spriteTexture = m.TextureOf(&ProceduralTextures::SpriteAtlas());

    if (m.font.Load(FontAtlas::kDefaultFontPath)) {
        g.GenTextures(1, &m.fontTexture);
        g.BindTexture(GL_TEXTURE_2D, m.fontTexture);
        g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        g.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, m.font.width(), m.font.height(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, m.font.pixels().data());
        g.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        m.fontTexture = m.whiteTexture;
    }
    return true;
}

void GlRenderer::Shutdown() {
    Impl& m = *impl_;
    GlApi& g = gl();
    if (g.DeleteProgram == nullptr) return;
    for (auto& [id, mesh] : m.meshes) {
        g.DeleteVertexArrays(1, &mesh.vao);
        g.DeleteBuffers(1, &mesh.vbo);
        g.DeleteBuffers(1, &mesh.ibo);
    }
    m.meshes.clear();
    for (auto& [image, texture] : m.textures)
        g.DeleteTextures(1, &texture);
    m.textures.clear();
    if (m.fontTexture != 0 && m.fontTexture != m.whiteTexture) g.DeleteTextures(1, &m.fontTexture);
    g.DeleteBuffers(1, &m.instanceBuffer);
    g.DeleteBuffers(1, &m.quadBuffer);
    g.DeleteVertexArrays(1, &m.quadVao);
    g.DeleteProgram(m.toon);
    g.DeleteProgram(m.quad);
    m.toon = m.quad = 0;
}

void GlRenderer::RenderFrame(int width, int height) {
    Impl& m = *impl_;
    if (m.toon == 0) return;
    m.width = width;
    m.height = height;
    stats_ = {};
    const uint64_t start = SDL_GetPerformanceCounter();
    m.Prepare(stats_);
    stats_.prepareMs = MillisecondsSince(start);
    const uint64_t submit = SDL_GetPerformanceCounter();
    m.Submit(stats_);
    stats_.submitMs = MillisecondsSince(submit);
}

// ---------------------------------------------------------------------------------------------
// Prepare: CPU only.

void GlRenderer::Impl::Prepare(RendererStats& stats) {
    ++frame;
    passes.clear();
    draws.clear();
    instances.clear();
    quads.clear();

    // The sun: the first directional light, else one from above, behind the camera's left.
    lightDirection = glm::normalize(Vector3(0.35f, -0.85f, 0.4f));
    lightColor = Vector3(1.0f);
    for (const Light* light : RenderWorld::lights()) {
        if (light->type() != LightType::Directional) continue;
        lightDirection = glm::normalize(light->direction());
        const Color c = light->color() * light->intensity();
        lightColor = Vector3(c.r, c.g, c.b);
        break;
    }
    const Color amb = RenderSettings::ambientLight() * RenderSettings::ambientIntensity();
    ambient = Vector3(amb.r, amb.g, amb.b) * 0.15f;

    for (const Camera* camera : RenderWorld::CamerasByDepth())
        PrepareCamera(*camera, stats);
    uiFirstQuad = quads.size() / kQuadFloats;
    PrepareInterface();
}

void GlRenderer::Impl::PrepareCamera(const Camera& camera, RendererStats& stats) {
    CameraPass pass;
    const Rect r = camera.pixelRect();
    pass.viewport[0] = static_cast<int>(std::lround(r.x));
    pass.viewport[1] = static_cast<int>(std::lround(r.y));
    pass.viewport[2] = static_cast<int>(std::lround(r.width));
    pass.viewport[3] = static_cast<int>(std::lround(r.height));
    pass.clear = camera.clearFlags();
    pass.background = camera.clearFlags() == CameraClearFlags::Skybox
                          ? RenderSettings::skyboxColor()
                          : camera.backgroundColor();
    pass.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    pass.position = camera.transform()->position();
    pass.firstDraw = draws.size();

    RenderWorld::ForEachBatch(&camera, [&](const RenderBatch& batch) {
        const Material& material = *batch.material;
        MeshDraw d{};
        d.mesh = batch.mesh;
        d.subMesh = batch.subMesh;
        d.transparent = material.renderQueue() >= 3000;
        d.uv[0] = 1.0f;
        d.uv[1] = 1.0f;
        const std::string& textureName = material.mainTexture();
        if (!textureName.empty()) {
            d.texture = ProceduralTextures::Texture(textureName);
            const Vector2 scale = material.GetTextureScale(Material::kMainTexture);
            const Vector2 offset = material.GetTextureOffset(Material::kMainTexture);
            d.uv[0] = scale.x;
            d.uv[1] = scale.y;
            d.uv[2] = offset.x;
            d.uv[3] = offset.y;
        }
        d.firstInstance = static_cast<int>(instances.size() / kInstanceFloats);
        d.instanceCount = static_cast<int>(batch.instances.size());

        // The material's colours once per batch; instances override from their blocks.
        const Color main =
            material.HasColor("_Color") ? material.GetColor("_Color") : Color::white();
        const bool ownHigh = material.HasColor("_HColor");
        const bool ownShadow = material.HasColor("_SColor");
        const Color high = ownHigh ? material.GetColor("_HColor") : Highlight(main);
        const Color shadow = ownShadow ? material.GetColor("_SColor") : Shadow(main);

        const size_t base = instances.size();
        instances.resize(base + batch.instances.size() * kInstanceFloats);
        float* out = instances.data() + base;
        for (const Renderer* renderer : batch.instances) {
            const Matrix4x4& w = renderer->transform()->localToWorldMatrix();
            for (int row = 0; row < 3; ++row) {
                *out++ = w[0][row];
                *out++ = w[1][row];
                *out++ = w[2][row];
                *out++ = w[3][row];
            }
            Rgba cm = ToRgba(main), ch = ToRgba(high), cs = ToRgba(shadow);
            const MaterialPropertyBlock& block = renderer->propertyBlock();
            if (!block.isEmpty()) {
                bool setHigh = false, setShadow = false, setMain = false;
                Color bm = main;
                for (const auto& e : block.colors()) {
                    if (e.name == "_Color") {
                        bm = e.value;
                        setMain = true;
                    } else if (e.name == "_HColor") {
                        ch = ToRgba(e.value);
                        setHigh = true;
                    } else if (e.name == "_SColor") {
                        cs = ToRgba(e.value);
                        setShadow = true;
                    }
                }
                if (setMain) {
                    cm = ToRgba(bm);
                    if (!setHigh && !ownHigh) ch = ToRgba(Highlight(bm));
                    if (!setShadow && !ownShadow) cs = ToRgba(Shadow(bm));
                }
            }
            for (const Rgba& c : {cm, ch, cs}) {
                *out++ = c.r;
                *out++ = c.g;
                *out++ = c.b;
                *out++ = c.a;
            }
        }
        stats.instances += d.instanceCount;
        ++stats.batches;
        draws.push_back(d);
    });
    // Opaque first, then the transparent ones (each kept in the render world's order).
    std::stable_partition(draws.begin() + static_cast<std::ptrdiff_t>(pass.firstDraw), draws.end(),
                          [](const MeshDraw& d) { return !d.transparent; });
    pass.drawCount = draws.size() - pass.firstDraw;

    pass.firstQuad = quads.size() / kQuadFloats;
    PrepareTexts(camera);
    PrepareParticles(camera);
    pass.quadCount = quads.size() / kQuadFloats - pass.firstQuad;
    passes.push_back(pass);
}

void GlRenderer::Impl::PushQuad(const Vector3 c[4], const float uv[4], const Rgba& col,
                                QuadMode mode) {
    // c: bottom-left, top-left, top-right, bottom-right; uv: u0, v0 (bottom), u1, v1 (top).
    const float us[4] = {uv[0], uv[0], uv[2], uv[2]};
    const float vs[4] = {uv[1], uv[3], uv[3], uv[1]};
    for (int k : {0, 1, 2, 0, 2, 3}) {
        quads.insert(quads.end(), {c[k].x, c[k].y, c[k].z, us[k], vs[k], col.r, col.g, col.b, col.a,
                                   static_cast<float>(mode)});
    }
}

void GlRenderer::Impl::PushText(const FontAtlas::Quad& q, const Matrix4x4& m, const Rgba& col) {
    const Vector3 corners[4] = {
        Vector3(m * Vector4(q.x0, q.y0, 0.0f, 1.0f)), Vector3(m * Vector4(q.x0, q.y1, 0.0f, 1.0f)),
        Vector3(m * Vector4(q.x1, q.y1, 0.0f, 1.0f)), Vector3(m * Vector4(q.x1, q.y0, 0.0f, 1.0f))};
    const float uv[4] = {q.u0, q.v0, q.u1, q.v1};
    PushQuad(corners, uv, col, kGlyph);
}

namespace {

// Where the anchor point sits in a block of w x h with its top-left at the origin (y up).
Vector2 AnchorPoint(TextAnchor anchor, float w, float h) {
    const int i = static_cast<int>(anchor);
    const float fx = (i % 3) * 0.5f;
    const float fy = (i / 3) * 0.5f;
    return {w * fx, -h * fy};
}

}  // namespace

void GlRenderer::Impl::PrepareTexts(const Camera& camera) {
    if (!font.loaded()) return;
    const Vector3 eye = camera.transform()->position();
    for (const TextMesh* text : RenderWorld::texts()) {
        if (text->text().empty() || !camera.SeesLayer(text->gameObject()->layer())) continue;
        float w = 0.0f, h = 0.0f;
        font.Layout(text->text(), static_cast<int>(text->alignment()), text->lineSpacing(), glyphs,
                    w, h);
        // A line is characterSize * fontSize / 10 units high; the font's own size counts as 10.
        const float points = text->fontSize() > 0 ? static_cast<float>(text->fontSize()) : 10.0f;
        const float unitsPerPixel =
            text->characterSize() * points / 10.0f / std::max(font.lineHeight(), 1.0f);
        const Vector2 anchor = AnchorPoint(text->anchor(), w, h);
        // Text reads along the object's right axis when seen along its forward axis; seen from
        // the other side it would read mirrored, so it is turned to read from there too.
        const Transform* t = text->transform();
        const bool fromBehind = glm::dot(t->forward(), eye - t->position()) > 0.0f;
        const Matrix4x4 m =
            t->localToWorldMatrix() *
            glm::scale(Matrix4x4(1.0f),
                       Vector3(fromBehind ? -1.0f : 1.0f, 1.0f, 1.0f) * unitsPerPixel) *
            glm::translate(Matrix4x4(1.0f), Vector3(-anchor, 0.0f));
        const Rgba c = ToRgba(text->color());
        for (const FontAtlas::Quad& q : glyphs)
            PushText(q, m, c);
    }
}

void GlRenderer::Impl::PrepareParticles(const Camera& camera) {
    const Vector3 right = camera.transform()->right();
    const Vector3 up = camera.transform()->up();
    for (const ParticleSystem* system : RenderWorld::particleSystems()) {
        if (system->particleCount() == 0 || !camera.SeesLayer(system->gameObject()->layer()))
            continue;
        const Color tint =
            system->sharedMaterial() != nullptr && system->sharedMaterial()->HasColor("_Color")
                ? system->sharedMaterial()->color()
                : Color::white();
        const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        const Mesh* mesh = system->mesh().get();
        if (system->renderMode() == ParticleSystemRenderMode::Mesh && mesh != nullptr) {
            // Mesh particles keep the mesh's own orientation (the system's, when it simulates in
            // its local space), turned about the vertical by the particle's rotation, drawn
            // unlit in the particle's colour: a decal such as a pool on the road lies flat.
            const Quaternion base =
                system->main().simulationSpace == ParticleSystemSimulationSpace::Local
                    ? system->transform()->rotation()
                    : Math::Identity();
            const SpriteRegion white = ProceduralTextures::Sprite("");
            const float wu = (white.u0 + white.u1) * 0.5f, wv = (white.v0 + white.v1) * 0.5f;
            const auto& vertices = mesh->vertices();
            const auto& triangles = mesh->GetTriangles(0);
            for (const ParticleSystem::Particle& p : system->particles()) {
                const Rgba c = ToRgba(p.color * tint);
                const Quaternion turn = base * Math::AngleAxis(p.rotation, Math::kUp);
                const Vector3 at = system->WorldPosition(p);
                for (uint32_t index : triangles) {
                    const Vector3 v = at + turn * (vertices[index] * p.size);
                    quads.insert(quads.end(), {v.x, v.y, v.z, wu, wv, c.r, c.g, c.b, c.a,
                                               static_cast<float>(kSprite)});
                }
            }
            continue;
        }
        for (const ParticleSystem::Particle& p : system->particles()) {
            const Vector3 centre = system->WorldPosition(p);
            const float half = p.size * 0.5f;
            const float a = glm::radians(p.rotation);
            const Vector3 r = (right * std::cos(a) + up * std::sin(a)) * half;
            const Vector3 u = (up * std::cos(a) - right * std::sin(a)) * half;
            const Vector3 corners[4] = {centre - r - u, centre - r + u, centre + r + u,
                                        centre + r - u};
            PushQuad(corners, uv, ToRgba(p.color * tint), kParticle);
        }
    }
}

void GlRenderer::Impl::PrepareInterface() {
    UiLayout::UpdateLayout();
    UiLayout::CollectDrawList(uiItems);
    for (const UiLayout::DrawItem& item : uiItems) {
        const Graphic* graphic = item.graphic;
        const RectTransform* rt = graphic->rectTransform();
        if (rt == nullptr) continue;
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        for (Vector3& c : corners)
            c.z = 0.0f;
        Color color = graphic->color();
        color.a *= item.alpha;
        if (color.a <= 0.0f) continue;
        const Rgba col = ToRgba(color);

        if (const auto* text = dynamic_cast<const Text*>(graphic)) {
            if (!font.loaded() || text->text().empty()) continue;
            const Rect local = rt->rect();
            if (local.width <= 0.0f || local.height <= 0.0f) continue;
            // Screen pixels per canvas unit along the rectangle's axes (scale and tweens included).
            const Vector3 xAxis = (corners[3] - corners[0]) / local.width;
            const Vector3 yAxis = (corners[1] - corners[0]) / local.height;
            const int a = static_cast<int>(text->alignment());
            float w = 0.0f, h = 0.0f;
            font.Layout(text->text(), a % 3, 1.0f, glyphs, w, h);
            const float s = static_cast<float>(text->fontSize()) / font.bakeSize();
            const float bw = w * s, bh = h * s;
            // The block's top-left in the rectangle, in canvas units from its bottom-left.
            const float left = (a % 3) * 0.5f * (local.width - bw);
            const float top = local.height - (a / 3) * 0.5f * (local.height - bh);
            Matrix4x4 m(1.0f);
            m[0] = Vector4(xAxis * s, 0.0f);
            m[1] = Vector4(yAxis * s, 0.0f);
            m[3] = Vector4(corners[0] + xAxis * left + yAxis * top, 1.0f);
            for (const FontAtlas::Quad& q : glyphs)
                PushText(q, m, col);
            continue;
        }

        SpriteRegion region;
        const auto* image = dynamic_cast<const Image*>(graphic);
        if (image != nullptr) region = ProceduralTextures::Sprite(image->sprite());
        float uv[4] = {region.u0, region.v0, region.u1, region.v1};
        if (image == nullptr || image->type() != Image::Type::Filled ||
            image->fillAmount() >= 1.0f) {
            PushQuad(corners, uv, col, kSprite);
            continue;
        }
        const float fill = image->fillAmount();
        if (fill <= 0.0f) continue;
        auto lerp = [](const Vector3& x, const Vector3& y, float t) { return x + (y - x) * t; };
        if (image->fillMethod() == Image::FillMethod::Horizontal ||
            image->fillMethod() == Image::FillMethod::Vertical) {
            const bool horizontal = image->fillMethod() == Image::FillMethod::Horizontal;
            const bool fromEnd = image->fillOrigin() == 1;
            const float t0 = fromEnd ? 1.0f - fill : 0.0f, t1 = fromEnd ? 1.0f : fill;
            Vector3 c[4];
            if (horizontal) {
                c[0] = lerp(corners[0], corners[3], t0);
                c[1] = lerp(corners[1], corners[2], t0);
                c[2] = lerp(corners[1], corners[2], t1);
                c[3] = lerp(corners[0], corners[3], t1);
                uv[0] = region.u0 + (region.u1 - region.u0) * t0;
                uv[2] = region.u0 + (region.u1 - region.u0) * t1;
            } else {
                c[0] = lerp(corners[0], corners[1], t0);
                c[1] = lerp(corners[0], corners[1], t1);
                c[2] = lerp(corners[3], corners[2], t1);
                c[3] = lerp(corners[3], corners[2], t0);
                uv[1] = region.v0 + (region.v1 - region.v0) * t0;
                uv[3] = region.v0 + (region.v1 - region.v0) * t1;
            }
            PushQuad(c, uv, col, kSprite);
            continue;
        }
        // Radial fills: a fan from the centre (Radial360), an edge's middle (Radial180) or a
        // corner (Radial90), out to the rectangle's border, over fill times the sweep.
        const Vector3 bl = corners[0], ex = corners[3] - corners[0], ey = corners[1] - corners[0];
        float cx = 0.5f, cy = 0.5f, sweep = 360.0f, startDeg = 90.0f;
        const int origin = image->fillOrigin();
        if (image->fillMethod() == Image::FillMethod::Radial180) {
            sweep = 180.0f;
            const float ox[4] = {0.5f, 0.0f, 0.5f, 1.0f}, oy[4] = {0.0f, 0.5f, 1.0f, 0.5f};
            const float st[4] = {180.0f, 90.0f, 0.0f, 270.0f};
            cx = ox[origin & 3];
            cy = oy[origin & 3];
            startDeg = st[origin & 3];
        } else if (image->fillMethod() == Image::FillMethod::Radial90) {
            sweep = 90.0f;
            const float ox[4] = {0.0f, 0.0f, 1.0f, 1.0f}, oy[4] = {0.0f, 1.0f, 1.0f, 0.0f};
            const float st[4] = {0.0f, 270.0f, 180.0f, 90.0f};
            cx = ox[origin & 3];
            cy = oy[origin & 3];
            startDeg = st[origin & 3];
        } else {
            const float st[4] = {270.0f, 180.0f, 90.0f, 0.0f};  // bottom, right, top, left
            startDeg = st[origin & 3];
        }
        const float dir = image->fillClockwise() ? -1.0f : 1.0f;
        const int steps = std::max(2, static_cast<int>(std::ceil(sweep * fill / 6.0f)));
        auto border = [&](float deg) {
            const float rad = glm::radians(deg);
            const float dx = std::cos(rad), dy = std::sin(rad);
            // Distance along the ray to the unit square's border.
            float t = 1e9f;
            if (dx > 1e-6f) t = std::min(t, (1.0f - cx) / dx);
            if (dx < -1e-6f) t = std::min(t, -cx / dx);
            if (dy > 1e-6f) t = std::min(t, (1.0f - cy) / dy);
            if (dy < -1e-6f) t = std::min(t, -cy / dy);
            return Vector2(cx + dx * t, cy + dy * t);
        };
        auto at = [&](Vector2 f) { return bl + ex * f.x + ey * f.y; };
        auto uvAt = [&](Vector2 f) {
            return Vector2(region.u0 + (region.u1 - region.u0) * f.x,
                           region.v0 + (region.v1 - region.v0) * f.y);
        };
        const Vector2 centre(cx, cy);
        for (int i = 0; i < steps; ++i) {
            const Vector2 f0 = border(startDeg + dir * sweep * fill * static_cast<float>(i) /
                                                     static_cast<float>(steps));
            const Vector2 f1 = border(startDeg + dir * sweep * fill * static_cast<float>(i + 1) /
                                                     static_cast<float>(steps));
            for (const Vector2& f : {centre, f0, f1}) {
                const Vector3 p = at(f);
                const Vector2 t = uvAt(f);
                quads.insert(quads.end(), {p.x, p.y, 0.0f, t.x, t.y, col.r, col.g, col.b, col.a,
                                           static_cast<float>(kSprite)});
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Submit: the GL calls.

GLuint GlRenderer::Impl::TextureOf(const TextureImage* image) {
    if (image == nullptr) return whiteTexture;
    if (auto it = textures.find(image); it != textures.end()) return it->second;
    GlApi& g = gl();
    GLuint t = 0;
    g.GenTextures(1, &t);
    g.BindTexture(GL_TEXTURE_2D, t);
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image->rgba.data());
    const GLint wrap = image->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (image->repeat) {
        g.GenerateMipmap(GL_TEXTURE_2D);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    textures.emplace(image, t);
    return t;
}

GpuMesh* GlRenderer::Impl::Upload(const Mesh& mesh) {
    GpuMesh& gpu = meshes[mesh.id()];
    gpu.lastUsed = frame;
    if (gpu.vao != 0 && gpu.version == mesh.version()) return &gpu;
    GlApi& g = gl();
    if (gpu.vao == 0) {
        g.GenVertexArrays(1, &gpu.vao);
        g.GenBuffers(1, &gpu.vbo);
        g.GenBuffers(1, &gpu.ibo);
    }
    gpu.version = mesh.version();

    const auto& v = mesh.vertices();
    std::vector<Vector3> normals = mesh.normals();
    if (normals.size() != v.size()) {
        // Smooth normals, area-weighted, for a mesh that came without.
        normals.assign(v.size(), Vector3(0.0f));
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            const auto& t = mesh.GetTriangles(s);
            for (size_t i = 0; i + 2 < t.size(); i += 3) {
                const Vector3 n = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
                for (int k = 0; k < 3; ++k)
                    normals[t[i + static_cast<size_t>(k)]] += n;
            }
        }
        for (Vector3& n : normals)
            n = glm::length(n) > 1e-12f ? glm::normalize(n) : Math::kUp;
    }
    const auto& uv = mesh.uv();
    const auto& colors = mesh.colors();
    std::vector<float> data(v.size() * kMeshFloats);
    for (size_t i = 0; i < v.size(); ++i) {
        float* o = &data[i * kMeshFloats];
        o[0] = v[i].x;
        o[1] = v[i].y;
        o[2] = v[i].z;
        o[3] = normals[i].x;
        o[4] = normals[i].y;
        o[5] = normals[i].z;
        o[6] = uv.size() == v.size() ? uv[i].x : 0.0f;
        o[7] = uv.size() == v.size() ? uv[i].y : 0.0f;
        const Color c = colors.size() == v.size() ? colors[i] : Color::white();
        o[8] = c.r;
        o[9] = c.g;
        o[10] = c.b;
        o[11] = c.a;
    }
    std::vector<uint32_t> indices;
    gpu.subMeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& t = mesh.GetTriangles(s);
        gpu.subMeshes.emplace_back(indices.size() * sizeof(uint32_t), static_cast<int>(t.size()));
        indices.insert(indices.end(), t.begin(), t.end());
    }
    g.BindVertexArray(gpu.vao);
    g.BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    g.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = kMeshFloats * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        g.EnableVertexAttribArray(a);
        g.VertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset * sizeof(float)));
        offset += static_cast<size_t>(sizes[a]);
    }
    // The instance attributes: the buffer is shared, the offset is set per draw.
    g.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint a = 4; a < 10; ++a) {
        g.EnableVertexAttribArray(a);
        g.VertexAttribDivisor(a, 1);
    }
    g.BindVertexArray(0);
    return &gpu;
}

void GlRenderer::Impl::EvictUnused() {
    GlApi& g = gl();
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (frame - it->second.lastUsed > kUnusedFramesBeforeEviction) {
            g.DeleteVertexArrays(1, &it->second.vao);
            g.DeleteBuffers(1, &it->second.vbo);
            g.DeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::Impl::SetFog(GLint mode, GLint color, GLint params, GLint camera,
                              const Vector3& position) {
    GlApi& g = gl();
    g.Uniform1i(mode, RenderSettings::fog() ? static_cast<int>(RenderSettings::fogMode()) : 0);
    const Color& fc = RenderSettings::fogColor();
    g.Uniform4f(color, fc.r, fc.g, fc.b, fc.a);
    g.Uniform3f(params, RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance(),
                RenderSettings::fogDensity());
    g.Uniform3f(camera, position.x, position.y, position.z);
}

void GlRenderer::Impl::Submit(RendererStats& stats) {
    GlApi& g = gl();
    g.Viewport(0, 0, width, height);
    g.Disable(GL_SCISSOR_TEST);
    g.DepthMask(GL_TRUE);
    g.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    g.ClearDepthf(1.0f);
    g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    g.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)),
                 instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);
    g.BindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(float)),
                 quads.empty() ? nullptr : quads.data(), GL_STREAM_DRAW);

    g.ActiveTexture(GL_TEXTURE1);
    g.BindTexture(GL_TEXTURE_2D, fontTexture);
    g.ActiveTexture(GL_TEXTURE0);

    // The engine winds front faces clockwise in its left-handed world; the view matrix mirrors
    // z, so they reach the screen clockwise too.
    g.FrontFace(GL_CW);
    g.CullFace(GL_BACK);

    for (const CameraPass& pass : passes) {
        g.Enable(GL_SCISSOR_TEST);
        g.Viewport(pass.viewport[0], pass.viewport[1], pass.viewport[2], pass.viewport[3]);
        g.Scissor(pass.viewport[0], pass.viewport[1], pass.viewport[2], pass.viewport[3]);
        GLbitfield clear = 0;
        if (pass.clear == CameraClearFlags::Skybox || pass.clear == CameraClearFlags::SolidColor) {
            g.ClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
            clear |= GL_COLOR_BUFFER_BIT;
        }
        if (pass.clear != CameraClearFlags::Nothing) clear |= GL_DEPTH_BUFFER_BIT;
        g.DepthMask(GL_TRUE);
        if (clear != 0) g.Clear(clear);

        g.Enable(GL_DEPTH_TEST);
        g.DepthFunc(GL_LEQUAL);
        g.UseProgram(toon);
        g.UniformMatrix4fv(toonU.viewProjection, 1, GL_FALSE, &pass.viewProjection[0][0]);
        g.Uniform3f(toonU.lightDirection, lightDirection.x, lightDirection.y, lightDirection.z);
        g.Uniform3f(toonU.lightColor, lightColor.x, lightColor.y, lightColor.z);
        g.Uniform3f(toonU.ambient, ambient.x, ambient.y, ambient.z);
        g.Uniform1i(toonU.texture, 0);
        SetFog(toonU.fogMode, toonU.fogColor, toonU.fogParams, toonU.cameraPosition, pass.position);
        bool blending = false;
        g.Disable(GL_BLEND);
        g.Enable(GL_CULL_FACE);
        for (size_t i = pass.firstDraw; i < pass.firstDraw + pass.drawCount; ++i) {
            const MeshDraw& d = draws[i];
            GpuMesh* gpu = Upload(*d.mesh);
            if (d.subMesh >= static_cast<int>(gpu->subMeshes.size())) continue;
            const auto [offset, count] = gpu->subMeshes[static_cast<size_t>(d.subMesh)];
            if (count == 0) continue;
            if (d.transparent != blending) {
                blending = d.transparent;
                if (blending) {
                    g.Enable(GL_BLEND);
                    g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                        GL_ONE_MINUS_SRC_ALPHA);
                    g.DepthMask(GL_FALSE);
                } else {
                    g.Disable(GL_BLEND);
                    g.DepthMask(GL_TRUE);
                }
            }
            g.BindTexture(GL_TEXTURE_2D, TextureOf(d.texture));
            g.Uniform1f(toonU.textureGain, d.texture != nullptr ? d.texture->gain : 1.0f);
            g.Uniform4f(toonU.uvTransform, d.uv[0], d.uv[1], d.uv[2], d.uv[3]);
            g.BindVertexArray(gpu->vao);
            g.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            const GLsizei stride = kInstanceFloats * sizeof(float);
            const size_t first = static_cast<size_t>(d.firstInstance) * kInstanceFloats;
            for (GLuint a = 0; a < 6; ++a) {
                g.VertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>((first + a * 4) * sizeof(float)));
            }
            g.DrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(offset), d.instanceCount);
            ++stats.drawCalls;
            stats.triangles += static_cast<long long>(count / 3) * d.instanceCount;
        }
        g.BindVertexArray(0);
        g.Disable(GL_CULL_FACE);

        if (pass.quadCount > 0) {
            g.Enable(GL_BLEND);
            g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            g.DepthMask(GL_FALSE);
            g.UseProgram(quad);
            g.UniformMatrix4fv(quadU.matrix, 1, GL_FALSE, &pass.viewProjection[0][0]);
            g.Uniform1i(quadU.sprites, 0);
            g.Uniform1i(quadU.font, 1);
            g.Uniform1i(quadU.useFog, 1);
            SetFog(quadU.fogMode, quadU.fogColor, quadU.fogParams, quadU.cameraPosition,
                   pass.position);
            g.BindTexture(GL_TEXTURE_2D, spriteTexture);
            g.BindVertexArray(quadVao);
            g.DrawArrays(GL_TRIANGLES, static_cast<GLint>(pass.firstQuad),
                         static_cast<GLsizei>(pass.quadCount));
            ++stats.drawCalls;
            g.BindVertexArray(0);
        }
        g.DepthMask(GL_TRUE);
    }

    // The interface over everything, in one draw, in its own order.
    const size_t uiCount = quads.size() / kQuadFloats - uiFirstQuad;
    if (uiCount > 0) {
        g.Disable(GL_SCISSOR_TEST);
        g.Viewport(0, 0, width, height);
        g.Disable(GL_DEPTH_TEST);
        g.Enable(GL_BLEND);
        g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        g.UseProgram(quad);
        // Interface coordinates are screen pixels from the bottom-left.
        const float sw = static_cast<float>(std::max(Screen::width(), 1));
        const float sh = static_cast<float>(std::max(Screen::height(), 1));
        const Matrix4x4 ortho = glm::ortho(0.0f, sw, 0.0f, sh, -1.0f, 1.0f);
        g.UniformMatrix4fv(quadU.matrix, 1, GL_FALSE, &ortho[0][0]);
        g.Uniform1i(quadU.sprites, 0);
        g.Uniform1i(quadU.font, 1);
        g.Uniform1i(quadU.useFog, 0);
        g.Uniform1i(quadU.fogMode, 0);
        g.BindTexture(GL_TEXTURE_2D, spriteTexture);
        g.BindVertexArray(quadVao);
        g.DrawArrays(GL_TRIANGLES, static_cast<GLint>(uiFirstQuad), static_cast<GLsizei>(uiCount));
        ++stats.drawCalls;
        g.BindVertexArray(0);
    }
    g.Disable(GL_BLEND);
    g.Disable(GL_SCISSOR_TEST);
    g.UseProgram(0);
    if (frame % 60 == 0) EvictUnused();
}
