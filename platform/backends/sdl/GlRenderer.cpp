/*
 * Draws the game's frames with OpenGL, using one shader program for instanced meshes and one for
 * quads (sprites, text, particles and the interface). Init builds the programs, buffers and font
 * texture; RenderFrame then has the two preparers fill a FrameDescription on the CPU, and Submit
 * turns that into GL calls. Meshes and textures reach the GPU the first time a batch needs them
 * and are cached, meshes by id and version, textures by the image's address. The calls expect the
 * GL context to be current and gl() to be loaded, and Shutdown has to run before that context goes
 * away.
 */
#include "platform/backends/sdl/GlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backends/sdl/FontAtlas.h"
#include "platform/backends/sdl/GlApi.h"
#include "platform/core/Debug.h"
#include "platform/render/FrameDescription.h"
#include "platform/render/Mesh.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/WorldPreparer.h"
#include "platform/ui/InterfacePreparer.h"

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

// Link puts this in front of both fragment shaders, which also take uCameraPosition from it. f is
// the share of the surface's own colour that is kept: 1 is no fog, 0 is fog alone. With linear fog
// from 20 to 100, a point 40 away keeps (100 - 40) / 80 = 0.75. The max() avoids a division by
// zero when start and end are equal. A mode other than 0, 1 or 2 falls through to exponential
// squared.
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

// Serves quads in the world and in the interface, which differ only in the matrix. The position is
// passed on untransformed as the world position, which the fog needs; for the interface it holds
// pixels, so fog must be off there. Adding 0.5 before the cut to int rounds the mode, so a value
// slightly below 1 still reads as 1. As the mode travels with the vertices, text, sprites and
// particles can share one draw and keep their order.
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

// Mode 1 reads the font atlas, whose coverage sits in the red channel alone; mode 2 needs no
// texture; other modes draw from the sprite atlas. For a particle, r is the squared distance from
// the middle: 0 at the centre and 1 where the circle touches the quad's sides, so the corners
// vanish. Fragments that are practically invisible are dropped before fog and blending.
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

constexpr int kMeshFloats = 12;  // position 3, normal 3, uv 2, colour 4
// Submit looks for unused meshes on every 60th frame, so a mesh is freed 241 to 300 frames after
// its last use.
constexpr int kUnusedFramesBeforeEviction = 240;

// The GPU copy of one Mesh. A vao of 0 means that its GL objects do not exist yet. The sub-meshes
// share one index buffer and are told apart by their byte offset. There is no destructor to free
// the handles, so code that erases an entry must delete the three objects first, as EvictUnused
// and Shutdown do.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
    std::vector<std::pair<size_t, int>> subMeshes;  // byte offset, index count
    int lastUsed = 0;
};

// Returns 0 on failure, which GL never uses as a shader's name, after logging the driver's message
// (cut to fit 2048 bytes).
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

// Builds a program from the version header and two shader bodies; 0 means failure. The order of
// the pieces matters: the version line has to come first, and ES needs a default float precision
// in a fragment shader before any float is declared. Desktop GLSL accepts the precision line
// without effect.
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
    // The shaders are still attached, so GL only marks them here and frees them together with the
    // program.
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
    // Mesh vertex arrays take their instance attributes from the one instanceBuffer, so it must
    // exist before the first Upload.
    GLuint instanceBuffer = 0, quadBuffer = 0, quadVao = 0;
    // spriteTexture and whiteTexture are also entries of `textures`, which is where Shutdown
    // deletes them. fontTexture is separate, but equals whiteTexture when no font could be loaded.
    GLuint spriteTexture = 0, fontTexture = 0, whiteTexture = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    // The key is the image's address, so an image must stay where it is while cached, and pixels
    // changed after the first use are not uploaded again.
    std::unordered_map<const TextureImage*, GLuint> textures;
    int frame = 0;

    // Uniform locations.
    struct {
        // Init fills this struct by position, so the order of the fields must match the list of
        // names there. The same holds for quadU.
        GLint viewProjection, uvTransform, lightDirection, lightColor, ambient, texture,
            textureGain, fogMode, fogColor, fogParams, cameraPosition;
    } toonU{};
    struct {
        GLint matrix, sprites, font, useFog, fogMode, fogColor, fogParams, cameraPosition;
    } quadU{};

    FontAtlas font;

    // The frame as prepared on the CPU, its buffers reused from frame to frame.
    FrameDescription description;
    WorldPreparer world;
    InterfacePreparer ui;
    int width = 0, height = 0;

    void Submit(RendererStats& stats);
    void SetFog(GLint mode, GLint color, GLint params, GLint camera, const Vector3& position);
    GpuMesh* Upload(const Mesh& mesh);
    GLuint TextureOf(const TextureImage* image);
    void EvictUnused();
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

// `gles` must match the context, since it picks the GLSL version. False means that a program could
// not be built; a missing font does not count as failure.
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
    // The vertex array remembers this buffer and the layout below. Submit later gives the same
    // buffer new contents, so the layout need not be set again.
    g.BindBuffer(GL_ARRAY_BUFFER, m.quadBuffer);
    const GLsizei stride = sizeof(QuadVertex);
    g.EnableVertexAttribArray(0);
    g.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    g.EnableVertexAttribArray(1);
    // Two floats are read starting at u and, for the next attribute, four starting at r, so those
    // fields of QuadVertex must stay floats that lie next to each other.
    g.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, u)));
    g.EnableVertexAttribArray(2);
    g.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, r)));
    g.EnableVertexAttribArray(3);
    g.VertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, mode)));
    g.BindVertexArray(0);

    // Static because the texture cache keeps its address as the key. It is uploaded before the
    // font, so that it can stand in for a font that fails to load.
    static const TextureImage kWhite{1, 1, {255, 255, 255, 255}, false, 1.0f};
    m.whiteTexture = m.TextureOf(&kWhite);

    if (m.font.Load(FontAtlas::kDefaultFontPath)) {
        g.GenTextures(1, &m.fontTexture);
        g.BindTexture(GL_TEXTURE_2D, m.fontTexture);
        // The atlas has one byte per pixel, while GL by default expects rows padded to multiples
        // of 4 bytes; a width not divisible by 4 would come out skewed. The default is put back
        // afterwards.
        g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        g.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, m.font.width(), m.font.height(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, m.font.pixels().data());
        g.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        // No text is laid out without a font, but the quad shader's second sampler still gets a
        // complete texture.
        m.fontTexture = m.whiteTexture;
    }
    return true;
}

void GlRenderer::Shutdown() {
    Impl& m = *impl_;
    GlApi& g = gl();
    // Without this pointer the GL functions were not loaded, so no GL object can have been made.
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
    // Its texture was just deleted through the cache. Zero makes a later Submit build the sprite
    // atlas texture again.
    m.spriteTexture = 0;
    // When the font is missing this is the white texture, already deleted with the cache, so it
    // must not be deleted a second time.
    if (m.fontTexture != 0 && m.fontTexture != m.whiteTexture) g.DeleteTextures(1, &m.fontTexture);
    g.DeleteBuffers(1, &m.instanceBuffer);
    g.DeleteBuffers(1, &m.quadBuffer);
    g.DeleteVertexArrays(1, &m.quadVao);
    g.DeleteProgram(m.toon);
    g.DeleteProgram(m.quad);
    // A zero toon program turns RenderFrame into a no-op from here on.
    m.toon = m.quad = 0;
}

// Prepares the frame on the CPU and then submits it; the size is that of the whole drawing
// surface, in pixels. Both preparers write to the same description and get a null glyph source
// when no font is loaded. prepareMs includes interfacePrepareMs, so the two must not be added up.
// submitMs is the time spent issuing the calls, not the time the GPU takes to carry them out.
void GlRenderer::RenderFrame(int width, int height) {
    Impl& m = *impl_;
    if (m.toon == 0) return;
    m.width = width;
    m.height = height;
    stats_ = {};
    const uint64_t start = SDL_GetPerformanceCounter();
    ++m.frame;
    const GlyphSource* glyphs = m.font.loaded() ? &m.font : nullptr;
    m.world.Prepare(m.description, glyphs);
    const uint64_t ui = SDL_GetPerformanceCounter();
    m.ui.Prepare(m.description, glyphs);
    stats_.interfacePrepareMs = MillisecondsSince(ui);
    stats_.prepareMs = MillisecondsSince(start);
    stats_.batches = static_cast<int>(m.description.batches.size());
    stats_.instances = static_cast<int>(m.description.instances.size());
    const uint64_t submit = SDL_GetPerformanceCounter();
    m.Submit(stats_);
    stats_.submitMs = MillisecondsSince(submit);
}

// ---------------------------------------------------------------------------------------------
// Submit: the GL calls.

GLuint GlRenderer::Impl::TextureOf(const TextureImage* image) {
    // White leaves the colours it is multiplied with unchanged, so a batch without a texture needs
    // no shader of its own.
    if (image == nullptr) return whiteTexture;
    if (auto it = textures.find(image); it != textures.end()) return it->second;
    GlApi& g = gl();
    GLuint t = 0;
    g.GenTextures(1, &t);
    // Binds on whichever texture unit is active, so Submit keeps unit 0 active whenever it calls
    // this.
    g.BindTexture(GL_TEXTURE_2D, t);
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image->rgba.data());
    const GLint wrap = image->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (image->repeat) {
        // Mipmaps are made from the level just uploaded, so this has to follow TexImage2D. They
        // keep a tiled texture from shimmering when it is seen small.
        g.GenerateMipmap(GL_TEXTURE_2D);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // Must be set explicitly: GL's default minifying filter wants mipmaps, and a texture
        // without them would count as incomplete.
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    textures.emplace(image, t);
    return t;
}

// Returns the mesh's GPU copy, sending the data only when it is new or its version has changed.
// The pointer stays valid while other meshes are added, because an unordered_map does not move its
// elements; only erasing the entry ends it.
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
                // The cross product is as long as twice the triangle's area, so large triangles
                // weigh more in the sum: legs of 1 and 2 at a right angle add a vector of length
                // 2.
                const Vector3 n = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
                for (int k = 0; k < 3; ++k)
                    normals[t[i + static_cast<size_t>(k)]] += n;
            }
        }
        // A vertex in no triangle, or only in degenerate ones, has a sum near zero that cannot be
        // normalised, so it points up instead.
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
        // UVs or colours whose count does not match the vertices are ignored: UVs become 0 and
        // colours white, which leaves the instance's colours as they are.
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
        // Taken before the indices are appended, so the offset is where this sub-mesh starts.
        // After a first one of 36 indices, the second starts at byte 144.
        gpu.subMeshes.emplace_back(indices.size() * sizeof(uint32_t), static_cast<int>(t.size()));
        indices.insert(indices.end(), t.begin(), t.end());
    }
    // Bound before the buffers because the vertex array records the index buffer bound while it is
    // active, which is why Submit never binds one itself.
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
    // Attributes 0 to 3 start at bytes 0, 12, 24 and 32 of a 48-byte vertex; the sizes must agree
    // with kMeshFloats and with the order written above.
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
        // A divisor of 1 moves these attributes on once per instance instead of once per vertex.
        g.VertexAttribDivisor(a, 1);
    }
    g.BindVertexArray(0);
    return &gpu;
}

// Frees the GL objects of meshes that have not been drawn for a while. This costs nothing but time
// if such a mesh comes back, as Upload then builds it anew. Textures are not evicted.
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

// Uniforms belong to the program in use, so the caller must have selected the one these locations
// come from; toon and quad each need their own call.
void GlRenderer::Impl::SetFog(GLint mode, GLint color, GLint params, GLint camera,
                              const Vector3& position) {
    GlApi& g = gl();
    const FrameFog& fog = description.fog;
    g.Uniform1i(mode, fog.mode);
    g.Uniform4f(color, fog.color.r, fog.color.g, fog.color.b, fog.color.a);
    g.Uniform3f(params, fog.start, fog.end, fog.density);
    g.Uniform3f(camera, position.x, position.y, position.z);
}

// Issues a prepared frame: a black clear of the whole surface, the two buffer uploads, the camera
// passes in order and the interface on top. The passes refer to ranges within the uploaded
// buffers, so the uploads must come first.
void GlRenderer::Impl::Submit(RendererStats& stats) {
    GlApi& g = gl();
    const FrameDescription& f = description;
    g.Viewport(0, 0, width, height);
    // Clearing obeys the scissor and the depth mask, so both are reset first; otherwise state left
    // over from earlier drawing could leave parts uncleared.
    g.Disable(GL_SCISSOR_TEST);
    g.DepthMask(GL_TRUE);
    g.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    g.ClearDepthf(1.0f);
    g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    g.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Fresh storage each frame lets the driver avoid waiting for draws that still read the old
    // contents.
    g.BufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(f.instances.size() * sizeof(InstanceData)),
                 f.instances.empty() ? nullptr : f.instances.data(), GL_STREAM_DRAW);
    g.BindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.quads.size() * sizeof(QuadVertex)),
                 f.quads.empty() ? nullptr : f.quads.data(), GL_STREAM_DRAW);

    // The font stays on unit 1 for the whole frame, while unit 0 is left active for the textures
    // that change from batch to batch.
    g.ActiveTexture(GL_TEXTURE1);
    g.BindTexture(GL_TEXTURE_2D, fontTexture);
    g.ActiveTexture(GL_TEXTURE0);
    // The sprite atlas is built on the first frame, once the game has registered its sprites.
    if (spriteTexture == 0) spriteTexture = TextureOf(&ProceduralTextures::SpriteAtlas());

    // The engine winds front faces clockwise in its left-handed world; the view matrix mirrors
    // z, so they reach the screen clockwise too.
    g.FrontFace(GL_CW);
    g.CullFace(GL_BACK);

    const FrameLight& light = f.light;
    for (const CameraPass& pass : f.passes) {
        // The viewport does not limit a clear; only the scissor keeps this pass's clear inside its
        // own rectangle.
        g.Enable(GL_SCISSOR_TEST);
        g.Viewport(pass.viewport[0], pass.viewport[1], pass.viewport[2], pass.viewport[3]);
        g.Scissor(pass.viewport[0], pass.viewport[1], pass.viewport[2], pass.viewport[3]);
        GLbitfield clear = 0;
        // A skybox camera is cleared to its background colour just like a solid one. Other modes
        // keep the colours of earlier passes, and Nothing keeps their depth too.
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
        g.Uniform3f(toonU.lightDirection, light.direction.x, light.direction.y, light.direction.z);
        g.Uniform3f(toonU.lightColor, light.color.x, light.color.y, light.color.z);
        g.Uniform3f(toonU.ambient, light.ambient.x, light.ambient.y, light.ambient.z);
        g.Uniform1i(toonU.texture, 0);
        SetFog(toonU.fogMode, toonU.fogColor, toonU.fogParams, toonU.cameraPosition, pass.position);
        // Mirrors the GL state set on the next line, so that blending is switched only where
        // opaque and transparent batches meet. Batches are drawn in the order given, on which
        // transparent ones depend.
        bool blending = false;
        g.Disable(GL_BLEND);
        g.Enable(GL_CULL_FACE);
        for (size_t i = pass.firstBatch; i < pass.firstBatch + pass.batchCount; ++i) {
            const MeshBatch& d = f.batches[i];
            GpuMesh* gpu = Upload(*d.mesh);
            // The batch may name a sub-mesh that the mesh does not have; it is skipped, as are
            // empty ones.
            if (d.subMesh >= static_cast<int>(gpu->subMeshes.size())) continue;
            const auto [offset, count] = gpu->subMeshes[static_cast<size_t>(d.subMesh)];
            if (count == 0) continue;
            if (d.transparent != blending) {
                blending = d.transparent;
                if (blending) {
                    g.Enable(GL_BLEND);
                    // Alpha has its own factors so that an opaque target stays opaque: 0.5 drawn
                    // over 1 gives 0.5 + 1 x 0.5 = 1, where the colour factors would give 0.75.
                    g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                        GL_ONE_MINUS_SRC_ALPHA);
                    // Transparent surfaces are still tested against depth but do not write it, so
                    // they cannot hide what is drawn after them.
                    g.DepthMask(GL_FALSE);
                } else {
                    g.Disable(GL_BLEND);
                    g.DepthMask(GL_TRUE);
                }
            }
            g.BindTexture(GL_TEXTURE_2D, TextureOf(d.texture));
            g.Uniform1f(toonU.textureGain, d.texture != nullptr ? d.texture->gain : 1.0f);
            g.Uniform4f(toonU.uvTransform, d.uvTransform[0], d.uvTransform[1], d.uvTransform[2],
                        d.uvTransform[3]);
            g.BindVertexArray(gpu->vao);
            g.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            const GLsizei stride = sizeof(InstanceData);
            // ES 3.0 has no draw call that takes a first instance, so the attribute pointers are
            // moved to the batch's first one instead. Attribute 6 (a = 2), for example, starts 32
            // bytes into its instance. The InstanceData buffer must be bound at this point,
            // because VertexAttribPointer captures it.
            const size_t first = static_cast<size_t>(d.firstInstance) * sizeof(InstanceData);
            for (GLuint a = 0; a < 6; ++a) {
                g.VertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>(first + a * 4 * sizeof(float)));
            }
            g.DrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(offset), d.instanceCount);
            ++stats.drawCalls;
            // Counts mesh triangles only: 36 indices drawn 50 times add 600. Quads add to
            // drawCalls but not here.
            stats.triangles += static_cast<long long>(count / 3) * d.instanceCount;
        }
        g.BindVertexArray(0);
        g.Disable(GL_CULL_FACE);

        // The pass's quads follow its meshes, so that they blend over them while the depth test
        // still hides those behind a mesh.
        if (pass.quadVertexCount > 0) {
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
            // The mesh batches left their own textures on unit 0, so the sprite atlas has to be
            // bound again.
            g.BindTexture(GL_TEXTURE_2D, spriteTexture);
            g.BindVertexArray(quadVao);
            g.DrawArrays(GL_TRIANGLES, static_cast<GLint>(pass.firstQuadVertex),
                         static_cast<GLsizei>(pass.quadVertexCount));
            ++stats.drawCalls;
            g.BindVertexArray(0);
        }
        g.DepthMask(GL_TRUE);
    }

    // The interface over everything, in one draw, in its own order.
    const size_t uiCount = f.interfaceVertexCount();
    if (uiCount > 0) {
        // The last pass may have covered only part of the surface, so the scissor and viewport go
        // back to the whole of it. With the depth test off, later quads simply cover earlier ones.
        g.Disable(GL_SCISSOR_TEST);
        g.Viewport(0, 0, width, height);
        g.Disable(GL_DEPTH_TEST);
        g.Enable(GL_BLEND);
        g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        g.UseProgram(quad);
        // Interface coordinates are screen pixels from the bottom-left.
        const Matrix4x4 ortho =
            glm::ortho(0.0f, f.interfaceSize.x, 0.0f, f.interfaceSize.y, -1.0f, 1.0f);
        g.UniformMatrix4fv(quadU.matrix, 1, GL_FALSE, &ortho[0][0]);
        g.Uniform1i(quadU.sprites, 0);
        g.Uniform1i(quadU.font, 1);
        g.Uniform1i(quadU.useFog, 0);
        g.Uniform1i(quadU.fogMode, 0);
        g.BindTexture(GL_TEXTURE_2D, spriteTexture);
        g.BindVertexArray(quadVao);
        g.DrawArrays(GL_TRIANGLES, static_cast<GLint>(f.interfaceFirstVertex),
                     static_cast<GLsizei>(uiCount));
        ++stats.drawCalls;
        g.BindVertexArray(0);
    }
    g.Disable(GL_BLEND);
    g.Disable(GL_SCISSOR_TEST);
    g.UseProgram(0);
    // Runs after the last draw, when no GpuMesh pointer from Upload is in use any more.
    if (frame % 60 == 0) EvictUnused();
}
