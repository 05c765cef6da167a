/*
 * Draws a RenderFrame with OpenGL ES 3, either to the window or into memory as a picture. The
 * constructor builds the shader programs and the fixed GL objects; Execute and RenderToPixels then
 * share DrawViews, which uploads the frame's instances and dynamic vertices once and walks the
 * views in order: shadow map, clear, sky, draws. Meshes and textures reach the GPU when a draw
 * first needs them, are cached by instance id and version, and are dropped by Evict after a long
 * time unused. Only Execute puts the canvas on top, advances the frame counter and evicts. Each
 * entry point, the destructor included, needs the GL context to be current.
 */
#include "engine/backends/gles3/GlBackend.h"

#include "engine/backends/gles3/Gl.h"
#include "engine/backends/gles3/GlCanvasPass.h"

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_set>

namespace sb {

namespace {

// Step in bytes from one instance to the next in the instance buffer. BindInstances relies on
// InstanceData starting with the 4x4 world matrix, followed directly by the three columns of the
// normal matrix.
constexpr GLuint InstanceStride = sizeof(InstanceData);
constexpr GLuint FirstInstanceAttribute = 3; // 3..6 the world matrix, 7..9 the normal matrix
// GPU copies of meshes and textures nobody drew for this many frames are let go.
constexpr std::int64_t EvictAfterFrames = 300;

// Reads the whole file in binary mode. ok tells whether it could be opened, so an empty file still
// counts as found and gives an empty string.
std::string ReadFile(const std::filesystem::path& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Returns a shader that the caller must delete, or 0 with the compiler's message in log. The
// source is passed without a length, so GL reads it up to its terminating null.
GLuint Compile(GLenum kind, const std::string& source, std::string& log) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminating null and can be 0 when there is no message;
        // at least one byte keeps the buffer a valid string.
        std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(s, length, nullptr, text.data());
        // Copying through c_str() stops at the null, so an 11-byte log becomes a 10-character
        // string without a stray null inside the final message.
        log = text.c_str();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A location of -1 means the linked program has no such uniform, so callers can offer a colour
// without knowing which program is in use.
void SetColor(GLint location, const Color& c) {
    if (location >= 0)
        glUniform4f(location, c.r, c.g, c.b, c.a);
}

// Exposure and grade: every program that draws the scene's light runs the same tone curve.
template <class P>
void SetGradingOf(const P& p, const RenderView& view) {
    // The program type is a template parameter because Program is only defined further down; its
    // members are looked up when the function is used. The matching program must be current, since
    // glUniform writes to that one.
    if (p.exposure >= 0)
        glUniform1f(p.exposure, view.exposure);
    if (p.grade >= 0)
        glUniform3f(p.grade, view.grade.r, view.grade.g, view.grade.b);
}

} // namespace

// A linked program with the locations of the uniforms the backend may set. One struct serves every
// shader: locations start at -1, the value GL also returns for a uniform the program lacks, and
// the drawing code uses that to decide what to set.
struct GlBackend::Program {
    GLuint id = 0;
    GLint viewProjection = -1, lightViewProjection = -1, mainTexST = -1, color = -1, mainTex = -1,
          emissionColor = -1, emissionMap = -1, ambient = -1, toLight = -1, lightColor = -1, shadowMap = -1,
          shadowStrength = -1, shadowTexel = -1, softShadows = -1, inverseViewProjection = -1,
          cameraPosition = -1, skyColor1 = -1, skyColor2 = -1, skyColor3 = -1, exponent1 = -1, exponent2 = -1,
          intensity = -1, tintColor = -1, ambientGround = -1, exposure = -1, grade = -1, specular = -1,
          glossiness = -1, rim = -1, crack = -1;

    // Must run after a successful link, because locations do not exist before it. Leaves this
    // program current.
    void Locate() {
        auto at = [&](const char* name) { return glGetUniformLocation(id, name); };
        viewProjection = at("u_viewProjection");
        lightViewProjection = at("u_lightViewProjection");
        mainTexST = at("u_mainTexST");
        color = at("u_color");
        mainTex = at("u_mainTex");
        emissionColor = at("u_emissionColor");
        emissionMap = at("u_emissionMap");
        ambient = at("u_ambient");
        toLight = at("u_toLight");
        lightColor = at("u_lightColor");
        shadowMap = at("u_shadowMap");
        shadowStrength = at("u_shadowStrength");
        shadowTexel = at("u_shadowTexel");
        softShadows = at("u_softShadows");
        inverseViewProjection = at("u_inverseViewProjection");
        cameraPosition = at("u_cameraPosition");
        skyColor1 = at("u_skyColor1");
        skyColor2 = at("u_skyColor2");
        skyColor3 = at("u_skyColor3");
        exponent1 = at("u_exponent1");
        exponent2 = at("u_exponent2");
        intensity = at("u_intensity");
        tintColor = at("u_tintColor");
        ambientGround = at("u_ambientGround");
        exposure = at("u_exposure");
        grade = at("u_grade");
        specular = at("u_specular");
        glossiness = at("u_glossiness");
        rim = at("u_rim");
        crack = at("u_crack");
        // glUniform1i writes to the current program, so it has to be bound here. The sampler units
        // are stored in the program and need no setting per draw.
        glUseProgram(id);
        // Fixed texture units: main 0, emission 1, shadow map 2.
        if (mainTex >= 0)
            glUniform1i(mainTex, 0);
        if (emissionMap >= 0)
            glUniform1i(emissionMap, 1);
        if (shadowMap >= 0)
            glUniform1i(shadowMap, 2);
    }
};

// GPU copy of one mesh. It is up to date while version equals the mesh's own; lastUsed is the
// frame number Evict measures its age from.
struct GlBackend::GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    GLsizei indexCount = 0;
    std::int64_t lastUsed = 0;
};

// GPU copy of one texture. The stored size tells TextureFor whether a changed rectangle can go
// into the existing storage or the storage must be made anew.
struct GlBackend::GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    std::int64_t lastUsed = 0;
};

// Holds the GL names and caches behind GlBackend. It has no destructor of its own: ~GlBackend
// deletes the names, so a new GL object added here needs its delete there.
struct GlBackend::Impl {
    std::filesystem::path dir;
    std::unordered_map<std::string, Program> programs;
    // Keys of the problems already logged, so a fault that returns every frame fills one log line
    // and not thousands.
    std::unordered_set<std::string> reported;
    std::unordered_map<InstanceId, GpuMesh> meshes;
    std::unordered_map<InstanceId, GpuTexture> textures;
    GLuint white = 0, black = 0, softDot = 0;
    GLuint shadowFbo = 0, shadowDepth = 0;
    // Pictures read back (RenderToPixels): colour and depth renderbuffers of the last size asked.
    GLuint pictureFbo = 0, pictureColor = 0, pictureDepth = 0;
    // Size the picture renderbuffers were last allocated for; 0 x 0 means they have no usable
    // storage.
    int pictureWidth = 0, pictureHeight = 0;
    // instanceVbo and dynamicVbo are refilled by each DrawViews. dynamicVao describes
    // DynamicVertex, while emptyVao has no attributes and serves the sky.
    GLuint instanceVbo = 0, dynamicVbo = 0, dynamicVao = 0, emptyVao = 0;
    // Clock for lastUsed, advanced by Execute alone. Pictures stamp what they use with the current
    // value but do not make anything older.
    std::int64_t frame = 0;
    int width = 1, height = 1;
    // Counters of the DrawViews call in progress, null until the first one. DrawMesh uses it
    // unchecked, so it may only run after DrawViews has set it.
    RenderStats* stats = nullptr;
    std::unique_ptr<GlCanvasPass> canvas;

    // insert reports true only for a key not seen before, so later messages with the same key are
    // dropped even when their text differs.
    void ReportOnce(const std::string& key, const std::string& message) {
        if (reported.insert(key).second)
            Log::Error(message);
    }

    // Builds one program from name.vert and name.frag, so "lit" reads lit.vert and lit.frag from
    // dir. It is stored only after it links; on failure error is filled and the GL objects made so
    // far are deleted.
    bool Build(const std::string& name, std::string& error) {
        bool okV = false, okF = false;
        const std::string vs = ReadFile(dir / (name + ".vert"), okV);
        const std::string fs = ReadFile(dir / (name + ".frag"), okF);
        if (!okV || !okF) {
            error = fmt::format("shader program '{}' not found in {}", name, dir.string());
            return false;
        }
        std::string log;
        const GLuint v = Compile(GL_VERTEX_SHADER, vs, log);
        if (!v) {
            error = fmt::format("{}.vert: {}", name, log);
            return false;
        }
        const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, log);
        if (!f) {
            // The vertex shader is not attached to a program yet, so nothing else would release
            // it.
            glDeleteShader(v);
            error = fmt::format("{}.frag: {}", name, log);
            return false;
        }
        Program p;
        p.id = glCreateProgram();
        glAttachShader(p.id, v);
        glAttachShader(p.id, f);
        glLinkProgram(p.id);
        // Attached shaders are only marked for deletion here; GL frees them together with the
        // program, which is why this is right whether or not the link succeeded.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint linked = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &linked);
        if (!linked) {
            GLint length = 0;
            glGetProgramiv(p.id, GL_INFO_LOG_LENGTH, &length);
            std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
            glGetProgramInfoLog(p.id, length, nullptr, text.data());
            glDeleteProgram(p.id);
            error = fmt::format("shader program '{}' does not link: {}", name, text.c_str());
            return false;
        }
        p.Locate();
        programs[name] = p;
        return true;
    }

    // Makes the program current and returns its locations, or null after logging once. On null the
    // previously used program stays current, so callers must skip the draw.
    const Program* Use(const std::string& name) {
        auto it = programs.find(name);
        if (it == programs.end()) {
            ReportOnce("program:" + name, fmt::format("No shader program '{}': its draws are skipped", name));
            return nullptr;
        }
        glUseProgram(it->second.id);
        return &it->second;
    }

    // Makes a small fixed texture with one mip level. The filters must be set, because GL's
    // default minification filter expects mipmaps and would leave the texture incomplete.
    static GLuint MakeTexture(int w, int h, const std::uint8_t* rgba, bool smooth) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return t;
    }

    // Returns the GL name for a texture, uploading first if the cached copy is missing or out of
    // date. A null or empty texture gives the fallback. An upload binds the texture on whichever
    // unit is active and a cache hit binds nothing, so the caller picks the unit first and binds
    // the result itself.
    GLuint TextureFor(const Texture* texture, GLuint fallback) {
        if (!texture || texture->Width() <= 0)
            return fallback;
        // The first lookup inserts an entry with id 0, which fails the test below and leads to a
        // full upload, even if the texture's version is also 0.
        GpuTexture& g = textures[texture->GetInstanceID()];
        g.lastUsed = frame;
        if (g.id && g.version == texture->Version())
            return g.id;
        TextureRegion r;
        // A partial update needs storage of the same size and a known changed rectangle since the
        // uploaded version; otherwise the whole image goes up again.
        if (g.id && g.width == texture->Width() && g.height == texture->Height() &&
            texture->ChangedSince(g.version, r)) {
            // Only the rectangle that changed (glyphs added to an atlas page), read out of the whole rows.
            glBindTexture(GL_TEXTURE_2D, g.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // The source pointer stays at the start of the image, and these settings make GL step
            // through it. In a 256-wide texture a rectangle at x 10, y 4 starts at texel 4 * 256 +
            // 10 = 1034.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, texture->Width());
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
            if (r.w > 0 && r.h > 0)
                glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_RGBA, GL_UNSIGNED_BYTE,
                                texture->Pixels().data());
            // Unpack settings belong to the context, not the texture. Left as they are, they would
            // shift the next full upload, which expects rows read from the start.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
            // Only the base level was changed, so the smaller levels have to be rebuilt from it.
            if (texture->filterMode == TextureFilter::TRILINEAR)
                glGenerateMipmap(GL_TEXTURE_2D);
            g.version = texture->Version();
            if (stats)
                stats->uploadedTexels += static_cast<std::int64_t>(r.w) * r.h;
            return g.id;
        }
        // A resized texture keeps its GL name and only gets new storage, so the old name is not
        // leaked.
        if (!g.id)
            glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->Pixels().data());
        const GLint wrap = texture->wrapMode == TextureWrap::CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        // Only TRILINEAR reads mipmaps, and it is also the only mode that has them generated
        // below; the two must stay together or the texture would be incomplete. Magnification has
        // no mipmap filters, so it stays GL_LINEAR.
        GLint minFilter = GL_LINEAR, magFilter = GL_LINEAR;
        if (texture->filterMode == TextureFilter::POINT)
            minFilter = magFilter = GL_NEAREST;
        else if (texture->filterMode == TextureFilter::TRILINEAR)
            minFilter = GL_LINEAR_MIPMAP_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
        if (texture->filterMode == TextureFilter::TRILINEAR)
            glGenerateMipmap(GL_TEXTURE_2D);
        g.version = texture->Version();
        g.width = texture->Width();
        g.height = texture->Height();
        if (stats)
            stats->uploadedTexels += static_cast<std::int64_t>(g.width) * g.height;
        return g.id;
    }

    // Returns the GPU copy of a mesh, uploading it when it is new or its version has moved on. The
    // pointer goes into the map: it survives later insertions but not the entry's removal by
    // Evict.
    GpuMesh* MeshFor(const Mesh& mesh) {
        GpuMesh& g = meshes[mesh.GetInstanceID()];
        g.lastUsed = frame;
        if (g.vao && g.version == mesh.Version())
            return &g;
        // The three objects are made once and kept across versions; a changed mesh only refills
        // its buffers.
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        // The vertex array has to be bound before the index buffer, because the element buffer
        // binding is recorded in it. Each attribute pointer likewise records the array buffer
        // bound at that moment.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(Vertex)),
                     mesh.Vertices().data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                     mesh.Indices().data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, uv)));
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // Attributes 3 to 9 advance once per instance rather than once per vertex. Their pointers
        // are not set here, since they depend on the draw; BindInstances sets them.
        for (GLuint a = FirstInstanceAttribute; a < FirstInstanceAttribute + 7; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        g.version = mesh.Version();
        g.indexCount = static_cast<GLsizei>(mesh.Indices().size());
        return &g;
    }

    // Points the instance attributes of the bound mesh at a run of the frame's instances.
    static void BindInstances(std::uint32_t first) {
        // The draw call used here has no parameter for a first instance, so the offset goes into
        // the attribute pointers. With first = 3, attribute 3 starts at 3 * InstanceStride, the
        // world columns follow 16 bytes apart, and the normal columns sit 64, 76 and 88 bytes
        // after the base. The mesh's vertex array and instanceVbo must both be bound.
        const std::size_t base = static_cast<std::size_t>(first) * InstanceStride;
        for (GLuint i = 0; i < 4; ++i)
            glVertexAttribPointer(FirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, InstanceStride,
                                  reinterpret_cast<const void*>(base + i * sizeof(Vec4)));
        for (GLuint i = 0; i < 3; ++i)
            glVertexAttribPointer(FirstInstanceAttribute + 4 + i, 3, GL_FLOAT, GL_FALSE, InstanceStride,
                                  reinterpret_cast<const void*>(base + sizeof(Mat4) + i * sizeof(Vec3)));
    }

    // Draws d.count instances with the program already in use; the shadow pass and the main pass
    // both come through here.
    void DrawMesh(const DrawCommand& d) {
        GpuMesh* g = MeshFor(*d.mesh);
        // MeshFor binds the vertex array and buffers only when it uploads, so they are bound here
        // for the cached case too, before the instance pointers are set.
        glBindVertexArray(g->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        BindInstances(d.first);
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(d.count));
        ++stats->drawCalls;
        // 36 indices drawn for 10 instances count as 12 * 10 = 120 triangles.
        stats->triangles += static_cast<std::int64_t>(g->indexCount / 3) * d.count;
    }

    // An entry last used in frame 100 is 300 frames old in frame 400 and still stays. Execute
    // calls this in frames divisible by 60, so it goes in frame 420. If it is drawn again, MeshFor
    // or TextureFor starts a new entry and uploads it.
    void Evict() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frame - it->second.lastUsed > EvictAfterFrames) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                // erase returns the following element, so the iterator moves on only in the other
                // branch.
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (frame - it->second.lastUsed > EvictAfterFrames) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// Makes everything that does not depend on a frame. A failure does not stop the rest: each one is
// logged and joined into error_, and ready_ is true only if there were none.
GlBackend::GlBackend(std::filesystem::path shaderDir) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.dir = std::move(shaderDir);
    std::string failures;
    for (const char* name : {"lit", "glass", "unlit", "sky", "particle", "shadow", "canvas"}) {
        std::string error;
        if (!m.Build(name, error)) {
            Log::Error(error);
            failures += (failures.empty() ? "" : "; ") + error;
        }
    }

    const std::uint8_t white[4] = {255, 255, 255, 255}, black[4] = {0, 0, 0, 255};
    m.white = Impl::MakeTexture(1, 1, white, false);
    m.black = Impl::MakeTexture(1, 1, black, false);
    // Particles without a texture are soft round dots rather than hard squares.
    constexpr int dot = 64;
    std::vector<std::uint8_t> px(dot * dot * 4);
    for (int y = 0; y < dot; ++y)
        for (int x = 0; x < dot; ++x) {
            // Maps pixel centres to -1..1: column 0 gives -0.984 and column 63 gives 0.984, so the
            // dot is symmetric about the middle.
            const float dx = (static_cast<float>(x) + 0.5f) / dot * 2 - 1,
                        dy = (static_cast<float>(y) + 0.5f) / dot * 2 - 1;
            // Falls from 1 at the centre to 0 at the edge of the circle; the corners lie farther
            // out than 1 and are clamped to 0. Squared, the alpha is 244 next to the centre, 64
            // halfway out and 0 in the corners. The colour stays white, so only the alpha has a
            // shape.
            const float fall = math::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            std::uint8_t* p = &px[static_cast<std::size_t>(y * dot + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(fall * fall * 255.0f));
        }
    m.softDot = Impl::MakeTexture(dot, dot, px.data(), true);

    glGenTextures(1, &m.shadowDepth);
    glBindTexture(GL_TEXTURE_2D, m.shadowDepth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowMapSize, ShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup compares a reference depth with the stored one and returns the result, not the
    // depth. ES 3 also needs this mode for linear filtering: without it a depth texture with
    // GL_LINEAR is incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.shadowDepth, 0);
    // The framebuffer has only a depth attachment, so colour drawing and reading are switched off
    // for it.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        failures += (failures.empty() ? "" : "; ") + std::string("the shadow map framebuffer is incomplete");
        Log::Error("The shadow map framebuffer is incomplete: shadows are off");
        glDeleteFramebuffers(1, &m.shadowFbo);
        // A zero name is what DrawViews tests to leave out the shadow pass. The depth texture is
        // kept, because programs with a shadow map still bind it.
        m.shadowFbo = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenBuffers(1, &m.instanceVbo);
    glGenBuffers(1, &m.dynamicVbo);
    glGenVertexArrays(1, &m.emptyVao);
    glGenVertexArrays(1, &m.dynamicVao);
    // The pointers recorded here refer to dynamicVbo by name. DrawViews later refills that same
    // buffer, so this layout is set only once.
    glBindVertexArray(m.dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.dynamicVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          reinterpret_cast<const void*>(offsetof(DynamicVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          reinterpret_cast<const void*>(offsetof(DynamicVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          reinterpret_cast<const void*>(offsetof(DynamicVertex, color)));
    glBindVertexArray(0);

    m.canvas = std::make_unique<GlCanvasPass>();

    ready_ = failures.empty();
    error_ = failures;
}

// Deletes the GL objects the caches and constructor made. GL ignores the name 0 in these calls, so
// entries never filled do no harm.
GlBackend::~GlBackend() {
    Impl& m = *impl_;
    m.canvas.reset();
    for (auto& [name, p] : m.programs)
        glDeleteProgram(p.id);
    for (auto& [id, g] : m.meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [id, t] : m.textures)
        glDeleteTextures(1, &t.id);
    const GLuint textures[] = {m.white, m.black, m.softDot, m.shadowDepth};
    glDeleteTextures(4, textures);
    if (m.shadowFbo)
        glDeleteFramebuffers(1, &m.shadowFbo);
    const GLuint buffers[] = {m.instanceVbo, m.dynamicVbo};
    glDeleteBuffers(2, buffers);
    const GLuint arrays[] = {m.emptyVao, m.dynamicVao};
    glDeleteVertexArrays(2, arrays);
    // The framebuffer and its two renderbuffers are generated together, so one test covers the
    // three.
    if (m.pictureFbo) {
        glDeleteFramebuffers(1, &m.pictureFbo);
        const GLuint renderbuffers[] = {m.pictureColor, m.pictureDepth};
        glDeleteRenderbuffers(2, renderbuffers);
    }
}

// A size of 0, as a minimised window may report, becomes 1 so that later drawing has a valid
// target.
void GlBackend::SetTargetSize(int width, int height) {
    impl_->width = std::max(width, 1);
    impl_->height = std::max(height, 1);
}

void GlBackend::Execute(const RenderFrame& frame) {
    Impl& m = *impl_;
    ++m.frame;
    // Keeps the counts the frame arrived with and zeroes only those the backend adds up itself.
    last_ = frame.stats;
    last_.drawCalls = last_.triangles = last_.shadowDrawCalls = last_.canvasDrawCalls = last_.uploadedTexels =
        0;
    DrawViews(frame, 0, m.width, m.height, true, last_);

    // The interface goes over every camera's view.
    if (auto it = m.programs.find("canvas"); it != m.programs.end())
        m.canvas->Draw(
            frame.canvas, it->second.id, m.width, m.height,
            [&m](const Texture* t) { return m.TextureFor(t, m.white); }, last_);

    if (m.frame % 60 == 0)
        m.Evict();
#ifdef SB_GL_WEB
    // WebGL answers glGetError only after the GPU process has run everything queued: asked every
    // frame it would stall each one on the drawing. Every few seconds still reports a fault.
    constexpr std::int64_t errorCheckFrames = 300;
#else
    constexpr std::int64_t errorCheckFrames = 1;
#endif
    // With an interval of 1 the remainder is always 0, so the desktop checks every frame; the
    // browser checks in frames 300, 600 and so on.
    if (m.frame % errorCheckFrames != 0)
        return;
    // The error code is part of the key, so each kind of error is logged once.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR)
        m.ReportOnce(fmt::format("gl:{}", e), fmt::format("OpenGL error 0x{:04x} while drawing a frame", e));
}

// Draws the frame's views into an offscreen picture and reads it back as RGBA, 4 bytes per pixel,
// with the bottom row first as glReadPixels delivers it. The canvas is left out, and the
// background starts transparent. rgba is replaced only on success; each false return leaves it
// untouched.
bool GlBackend::RenderToPixels(const RenderFrame& frame, int width, int height,
                               std::vector<std::uint8_t>& rgba) {
    Impl& m = *impl_;
    if (width <= 0 || height <= 0)
        return false;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width > maxSize || height > maxSize) {
        m.ReportOnce(fmt::format("picture:{}x{}", width, height),
                     fmt::format("A picture of {} x {} is larger than the device's {}: not drawn", width,
                                 height, maxSize));
        return false;
    }
    // Pictures of the same size reuse the storage. Another size reallocates it under the same GL
    // names.
    if (!m.pictureFbo || m.pictureWidth != width || m.pictureHeight != height) {
        if (!m.pictureFbo) {
            glGenFramebuffers(1, &m.pictureFbo);
            glGenRenderbuffers(1, &m.pictureColor);
            glGenRenderbuffers(1, &m.pictureDepth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, m.pictureColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, m.pictureDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, m.pictureFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m.pictureColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  m.pictureDepth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            m.ReportOnce("picture:incomplete",
                         "The picture framebuffer is incomplete: pictures are not drawn");
            // A requested size is at least 1 x 1, so it can never match 0 x 0 and the next call
            // sets the storage up again.
            m.pictureWidth = m.pictureHeight = 0;
            return false;
        }
        m.pictureWidth = width;
        m.pictureHeight = height;
    }
    // Separate counters keep a picture out of last_, which describes the frames shown by Execute.
    RenderStats stats;
    DrawViews(frame, m.pictureFbo, width, height, false, stats);
    // The sides are widened before multiplying, so a large picture does not overflow int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // glReadPixels reads from the bound framebuffer and waits until the drawing into it is
    // finished, so this call holds up the CPU.
    glBindFramebuffer(GL_FRAMEBUFFER, m.pictureFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        m.ReportOnce(fmt::format("gl-picture:{}", e),
                     fmt::format("OpenGL error 0x{:04x} while drawing a picture", e));
        return false;
    }
    rgba = std::move(pixels);
    return true;
}

// Draws every view of the frame over the whole of the given framebuffer, where 0 is the window.
// opaque forces the alpha of the clears to 1; otherwise the background keeps its transparency for
// a picture. The counts are added to stats without resetting it.
void GlBackend::DrawViews(const RenderFrame& frame, GLuint framebuffer, int width, int height, bool opaque,
                          RenderStats& stats) {
    Impl& m = *impl_;
    m.stats = &stats;

    // The whole frame's instances and dynamic vertices go up once; each command then picks its run
    // by first and count. Refilling the buffers replaces the previous contents, so a picture and a
    // window frame do not mix.
    glBindBuffer(GL_ARRAY_BUFFER, m.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.instances.size() * sizeof(InstanceData)),
                 frame.instances.empty() ? nullptr : frame.instances.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, m.dynamicVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.vertices.size() * sizeof(DynamicVertex)),
                 frame.vertices.empty() ? nullptr : frame.vertices.data(), GL_STREAM_DRAW);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // A clear obeys the scissor box and the write masks, so these are reset before it, whatever
    // earlier drawing left behind.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, opaque ? 1.0f : 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Lets a surface at exactly the same depth draw again, so a later command can go over the same
    // geometry.
    glDepthFunc(GL_LEQUAL);
    // Left-handed world, clockwise front faces.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    for (const RenderView& view : frame.views) {
        // The single shadow map is shared by the views and redrawn just before the draws of each
        // view that casts shadows.
        const bool shadows = view.shadows && m.shadowFbo && !view.shadowDraws.empty();
        if (shadows) {
            if (const Program* p = m.Use("shadow")) {
                glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
                glViewport(0, 0, ShadowMapSize, ShadowMapSize);
                // The previous view's last draw may have turned depth writing off, and then this
                // clear and the casters would leave no trace.
                glDepthMask(GL_TRUE);
                glClear(GL_DEPTH_BUFFER_BIT);
                glDisable(GL_BLEND);
                glDisable(GL_CULL_FACE); // one-sided casters (quads, planes) still cast
                glEnable(GL_POLYGON_OFFSET_FILL);
                // Pushes the stored depth away from the light by 1.5 times the surface's slope
                // plus 3 depth steps, so a lit surface does not shadow itself through rounding.
                glPolygonOffset(1.5f, 3.0f);
                glUniformMatrix4fv(p->lightViewProjection, 1, GL_FALSE, &view.lightViewProjection[0][0]);
                for (const DrawCommand& d : view.shadowDraws) {
                    m.DrawMesh(d);
                    // DrawMesh has already counted this in drawCalls, so shadow draws are part of
                    // that total and not an addition to it.
                    ++stats.shadowDrawCalls;
                }
                glDisable(GL_POLYGON_OFFSET_FILL);
                // The shadow pass changed the target and viewport; the view's own clear and draws
                // need them back.
                glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
                glViewport(0, 0, width, height);
            }
        }

        // Stays 0 for other clear modes, and the view then draws over the colour and depth of the
        // one before. SKYBOX and DEPTH_ONLY keep the colour but reset depth, so this view is not
        // hidden behind an earlier one.
        GLbitfield clear = 0;
        if (view.clear == CameraClear::SOLID_COLOR) {
            glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b,
                         opaque ? 1.0f : view.clearColor.a);
            clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
        } else if (view.clear == CameraClear::SKYBOX || view.clear == CameraClear::DEPTH_ONLY) {
            clear = GL_DEPTH_BUFFER_BIT;
        }
        if (clear) {
            // The mask may still be off from the previous view's draws, which would keep the depth
            // from being cleared.
            glDepthMask(GL_TRUE);
            glClear(clear);
        }

        if (view.sky) {
            if (const Program* p = m.Use("sky")) {
                const Material& sky = *view.sky;
                const Mat4 inv = glm::inverse(view.viewProjection);
                glUniformMatrix4fv(p->inverseViewProjection, 1, GL_FALSE, &inv[0][0]);
                glUniform3fv(p->cameraPosition, 1, &view.cameraPosition[0]);
                SetColor(p->skyColor1, sky.GetColor("_SkyColor1"));
                SetColor(p->skyColor2, sky.GetColor("_SkyColor2"));
                SetColor(p->skyColor3, sky.GetColor("_SkyColor3"));
                glUniform1f(p->exponent1, sky.GetFloat("_Exponent1"));
                glUniform1f(p->exponent2, sky.GetFloat("_Exponent2"));
                glUniform1f(p->intensity, sky.GetFloat("_Intensity"));
                SetGradingOf(*p, view);
                // Drawn before the view's meshes and without touching depth, so whatever comes
                // later covers it.
                glDisable(GL_DEPTH_TEST);
                glDepthMask(GL_FALSE);
                glDisable(GL_BLEND);
                // Three vertices without attributes: the vertex shader has to make their positions
                // itself, but a vertex array is bound all the same.
                glBindVertexArray(m.emptyVao);
                glDrawArrays(GL_TRIANGLES, 0, 3);
                // The draws below rely on the depth test and do not turn it on themselves. Depth
                // writing and blending they set per command.
                glEnable(GL_DEPTH_TEST);
                ++stats.drawCalls;
                ++stats.triangles;
            }
        }

        // Shaders take the direction towards the light, so a light shining along (0, -1, 0)
        // becomes (0, 1, 0). Without a light the direction is still a valid unit vector and the
        // black colour adds nothing.
        const Vec3 toLight = view.hasLight ? -view.lightDirection : Vec3{0, 1, 0};
        const Color lightColor = view.hasLight ? view.lightColor : Color{0, 0, 0, 1};
        // Commands are drawn in the order given. Nothing is sorted here, so transparent draws must
        // already be in the order they should blend.
        for (const DrawCommand& d : view.draws) {
            if (!d.shader || !d.material)
                continue;
            const ShaderInfo& shader = *d.shader;
            const Program* p = m.Use(shader.program);
            if (!p)
                continue;
            switch (shader.blend) {
            case BlendMode::OPAQUE:
                glDisable(GL_BLEND);
                break;
            case BlendMode::ALPHA:
                glEnable(GL_BLEND);
                // Alpha has its own factors so that coverage adds up properly in a transparent
                // picture: alpha 0.5 over an empty pixel gives 0.5, where the colour factors would
                // give 0.25.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::ADDITIVE:
                glEnable(GL_BLEND);
                // Adds light to the colour but leaves the target's alpha as it was.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                break;
            }
            glDepthMask(shader.depthWrite ? GL_TRUE : GL_FALSE);
            const Material& mat = *d.material;
            if (p->viewProjection >= 0)
                glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
            SetColor(p->color, mat.color);
            SetColor(p->tintColor, mat.GetColor("_TintColor"));
            if (p->mainTexST >= 0)
                glUniform4f(p->mainTexST, mat.mainTextureScale.x, mat.mainTextureScale.y,
                            mat.mainTextureOffset.x, mat.mainTextureOffset.y);
            // The unit is chosen before TextureFor runs, because an upload binds to the active
            // unit and would otherwise replace the texture of another one.
            glActiveTexture(GL_TEXTURE0);
            const GLuint fallback = d.kind == DrawKind::DYNAMIC ? m.softDot : m.white;
            glBindTexture(GL_TEXTURE_2D, m.TextureFor(mat.mainTexture.Get(), fallback));
            if (p->emissionMap >= 0) {
                SetColor(p->emissionColor, mat.GetColor("_EmissionColor"));
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, m.TextureFor(mat.GetTexture("_EmissionMap").get(), m.white));
            }
            // A program with a shadow map is taken to be a lit one, so the ambient and light
            // uniforms are set here too; a program without it does not get them.
            if (p->shadowMap >= 0) {
                glActiveTexture(GL_TEXTURE2);
                glBindTexture(GL_TEXTURE_2D, m.shadowDepth);
                glUniformMatrix4fv(p->lightViewProjection, 1, GL_FALSE, &view.lightViewProjection[0][0]);
                // The map can still hold the depths of an earlier view, so the strength goes to 0
                // when this view has no shadows or the command does not receive them.
                glUniform1f(p->shadowStrength, shadows && d.receiveShadows ? view.shadowStrength : 0.0f);
                // Width of one shadow map texel in texture coordinates.
                glUniform1f(p->shadowTexel, 1.0f / static_cast<float>(ShadowMapSize));
                glUniform1f(p->softShadows, view.softShadows ? 1.0f : 0.0f);
                glUniform3f(p->ambient, view.ambient.r, view.ambient.g, view.ambient.b);
                glUniform3fv(p->toLight, 1, &toLight[0]);
                glUniform3f(p->lightColor, lightColor.r, lightColor.g, lightColor.b);
            }
            SetGradingOf(*p, view);
            if (p->ambientGround >= 0)
                glUniform3f(p->ambientGround, view.ambientGround.r, view.ambientGround.g,
                            view.ambientGround.b);
            if (p->cameraPosition >= 0)
                glUniform3fv(p->cameraPosition, 1, &view.cameraPosition[0]);
            if (p->specular >= 0)
                glUniform1f(p->specular, mat.GetFloat("_Specular"));
            if (p->glossiness >= 0)
                glUniform1f(p->glossiness, mat.GetFloat("_Glossiness"));
            if (p->rim >= 0)
                glUniform1f(p->rim, mat.GetFloat("_Rim"));
            if (p->crack >= 0)
                glUniform1f(p->crack, mat.GetFloat("_Crack"));
            glActiveTexture(GL_TEXTURE0);
            // first and count mean different things by kind: instances in the instance buffer for
            // a mesh, vertices in the dynamic buffer otherwise. There, 12 vertices make 4
            // triangles.
            if (d.kind == DrawKind::MESH) {
                glEnable(GL_CULL_FACE);
                m.DrawMesh(d);
            } else {
                glDisable(GL_CULL_FACE); // ribbons and billboards show both sides
                glBindVertexArray(m.dynamicVao);
                glDrawArrays(GL_TRIANGLES, static_cast<GLint>(d.first), static_cast<GLsizei>(d.count));
                ++stats.drawCalls;
                stats.triangles += d.count / 3;
            }
        }
    }
    // With no vertex array bound, a later index buffer binding cannot change the one recorded for
    // the last mesh.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace sb
