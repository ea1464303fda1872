/*
 * Holds the GLSL of the engine's own shaders and finds them by name. The common prelude declares
 * the uniforms, and the vertex and fragment preludes add the inputs, outputs and helpers that the
 * shader bodies call. Each body lists its properties on lines that begin with @, then one or more
 * passes with their render state and stages. The v_ variables are the link between the stages, so
 * both preludes must declare them alike.
 */
#include "engine/world/builtin_shaders.h"

#include <utility>

namespace detail {

// These names are a contract with the drawing code, which sets many of them by string: the light,
// ambient and fog values, the shadow matrix and parameters, and u_Planes. Renaming one here alone
// leaves its uniform unset. The precision lines matter in GLSL ES, where sampler2DShadow has no
// default precision and would not compile without one.
const std::string_view ShaderCommonPrelude = R"glsl(
precision highp sampler2D;
precision highp sampler2DShadow;

uniform mat4 u_Model;
uniform mat4 u_NormalMatrix;
uniform mat4 u_View;
uniform mat4 u_Projection;
uniform vec4 u_CameraPosition;
uniform vec4 u_Screen;  // Width, height and their reciprocals, in pixels.
uniform vec4 u_Planes;  // Near, far, 1 when orthographic.
uniform float u_Time;
uniform vec4 u_LightDirection;  // Towards the light.
uniform vec4 u_LightColor;
uniform vec4 u_AmbientColor;
uniform vec4 u_FogColor;  // Alpha is the most that fog may hide.
uniform vec4 u_FogRange;
uniform mat4 u_ShadowMatrix;
uniform vec4 u_ShadowParameters;  // Strength, texel size in the map, texel size in the world.
)glsl";

// A vertex stage written for a pass should call StandardVertex before it adjusts gl_Position, as
// the outline and the sky do, since the fragment helpers read these outputs. v_Normal is not
// brought to unit length here, because interpolation would change its length anyway; SurfaceNormal
// does that for each fragment.
const std::string_view ShaderVertexPrelude = R"glsl(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;
out vec3 v_Position;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_Color;

// Fills the four standard outputs, in world space, and gl_Position.
void StandardVertex() {
    v_Position = (u_Model * vec4(a_Position, 1.0)).xyz;
    v_Normal = mat3(u_NormalMatrix) * a_Normal;
    v_Uv = a_Uv;
    v_Color = a_Color;
    gl_PointSize = 3.0;
    gl_Position = u_Projection * u_View * vec4(v_Position, 1.0);
}
)glsl";

const std::string_view ShaderDefaultVertex = "void main() { StandardVertex(); }\n";

// EyeDepth undoes the perspective curve: with planes at 0.3 and 1000, depth 0 gives 0.3, depth 1
// gives 1000, but depth 0.5 gives only about 0.6. Sunlight lifts the point by 1.5 texels along the
// normal and 1.5 towards the light, so that a surface does not shade itself, then averages four
// samples 0.7 texels off centre on each axis. Shadows fade over the outer tenth of the map: at
// place.x 0.975, edge is 0.95 and half the strength is left. Noise blends the hashes of a cell's
// eight corners, so neighbouring cells meet without a step.
const std::string_view ShaderFragmentPrelude = R"glsl(
in vec3 v_Position;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color;
layout(location = 0) out vec4 o_Color;
uniform sampler2DShadow u_ShadowMap;

vec3 SurfaceNormal() {
    vec3 normal = v_Normal * inversesqrt(max(dot(v_Normal, v_Normal), 1e-20));
    return gl_FrontFacing ? normal : -normal;
}

vec3 ViewDirection() { return normalize(u_CameraPosition.xyz - v_Position); }

vec2 ScreenUv() { return gl_FragCoord.xy * u_Screen.zw; }

// Turns a value of _CameraDepthTexture into a distance along the camera's axis.
float EyeDepth(float depth) {
    if (u_Planes.z > 0.5) return mix(u_Planes.x, u_Planes.y, depth);
    return u_Planes.x * u_Planes.y / (u_Planes.y - depth * (u_Planes.y - u_Planes.x));
}

// 1 in full light, less in shadow.
float Sunlight(vec3 normal) {
    if (u_ShadowParameters.x <= 0.0) return 1.0;
    vec3 lifted = v_Position + (normal * 1.5 + u_LightDirection.xyz * 1.5) * u_ShadowParameters.z;
    vec3 place = (u_ShadowMatrix * vec4(lifted, 1.0)).xyz * 0.5 + 0.5;
    vec2 edge = abs(place.xy - 0.5) * 2.0;
    float strength = u_ShadowParameters.x * (1.0 - smoothstep(0.9, 1.0, max(edge.x, edge.y)));
    if (strength <= 0.0 || place.z >= 1.0) return 1.0;
    float lit = 0.0;
    for (int i = 0; i < 4; i++) {
        vec2 offset = (vec2(i & 1, i >> 1) - 0.5) * 1.4 * u_ShadowParameters.y;
        lit += texture(u_ShadowMap, vec3(place.xy + offset, place.z)) * 0.25;
    }
    return mix(1.0, lit, strength);
}

vec3 Fogged(vec3 color) {
    float depth = distance(u_CameraPosition.xyz, v_Position);
    float amount = clamp((depth - u_FogRange.x) / max(u_FogRange.y - u_FogRange.x, 0.001), 0.0, 1.0);
    return mix(color, u_FogColor.rgb, amount * u_FogColor.a);
}

float Hash(vec3 point) {
    point = fract(point * 0.1031);
    point += dot(point, point.zyx + 31.32);
    return fract((point.x + point.y) * point.z);
}

// Smooth noise between 0 and 1.
float Noise(vec3 point) {
    vec3 cell = floor(point);
    vec3 t = smoothstep(0.0, 1.0, fract(point));
    vec2 o = vec2(0.0, 1.0);
    float low = mix(mix(Hash(cell), Hash(cell + o.yxx), t.x), mix(Hash(cell + o.xyx), Hash(cell + o.yyx), t.x), t.y);
    float high =
        mix(mix(Hash(cell + o.xxy), Hash(cell + o.yxy), t.x), mix(Hash(cell + o.xyy), Hash(cell + o.yyy), t.x), t.y);
    return mix(low, high, t.z);
}
)glsl";

namespace {

// Light falls in two tones, as lit rises from 0 to 1 over a narrow band of facing. The light comes
// from the rig direction, or from the scene's light when the rig is zero. In a dissolve, grain
// lies between 0 and 1: at range 0 the remainder is at least 0.08, clear of the 0.07 border, and
// at range 1 at most -0.01, so nothing is left. The outline pushes back faces outward; one line of
// 720 is 1/360 in clip units, and multiplying by w cancels the perspective division. The shadow
// pass calls Albedo too, so holes let light through.
constexpr std::string_view CelShader = R"glsl(
@texture _MainTex
@vector _MainTex_ST 1 1 0 0
@texture _EmissionTex
@vector _Color 1 1 1 1
@vector _ShadeColor 0.76 0.7 0.82 1
@vector _EmissionColor 0 0 0 1
@vector _HitColor 0 0 0 1
@float _BrightnessValue 1
@vector _RimColor 0.22 0.22 0.26 1
@float _LightRimRange 0.3
@float _LightRimThreshold 0.1
@vector _OutlineColor 0.25 0.2 0.3 1
@float _OutlineWidth 1.6
@float _OutlineExtraPower 0
@vector _DissolveColor 1 0.6 0.2 1
@float _DissolveRange 0
@float _DissolveType 0
@float _WeaponDissolveRange 0
@vector _DissolveMaskPosition 0 0 0 0
@vector _DissolveMaskNormal 0 1 0 0
@float _DissolveMaskRadius 0
@float _DissolveMaskInvert -1
@vector _FaceForward 0 0 0 0
@float _Cutoff 0
@float _SrcBlend 1
@float _DstBlend 0
@float _ZWrite 1
@float _Cull 2

uniform vec4 _CellLight_BodyDir;
uniform vec4 _CellLight_FaceDir;

#ifdef FRAGMENT
// How far this point is from having dissolved; it is gone below 0.
float Remaining() {
    float remaining = 1.0;
#if defined(_DISSOLVE_ON) || defined(_WEAPON_DISSOLVE_ON)
    float grain = Noise(v_Position * 9.0) * 0.7 + Noise(v_Position * 23.0) * 0.3;
#endif
#ifdef _DISSOLVE_ON
    remaining = min(remaining, grain + 0.08 - _DissolveRange * 1.09);
#endif
#ifdef _WEAPON_DISSOLVE_ON
    remaining = min(remaining, grain + 0.08 - _WeaponDissolveRange * 1.09);
#endif
#ifdef _DISSOLVETYPE_PLANE
    remaining = min(remaining, dot(v_Position - _DissolveMaskPosition.xyz, _DissolveMaskNormal.xyz) * _DissolveMaskInvert);
#endif
#ifdef _DISSOLVETYPE_SPHERE
    remaining = min(remaining, (_DissolveMaskRadius - distance(v_Position, _DissolveMaskPosition.xyz)) * _DissolveMaskInvert);
#endif
    return remaining;
}

vec4 Albedo() {
    vec4 albedo = texture(_MainTex, v_Uv * _MainTex_ST.xy + _MainTex_ST.zw) * _Color * v_Color;
    if (albedo.a < _Cutoff || Remaining() < 0.0) discard;
    return albedo;
}
#endif

@pass
@blend _SrcBlend _DstBlend
@zwrite _ZWrite
@cull _Cull
@fragment
void main() {
    vec4 albedo = Albedo();
    vec3 normal = SurfaceNormal();
    vec3 rig = _CellLight_BodyDir.xyz;
#ifdef _SDF_ON
    // A face is lit almost as one flat plane, so that the nose and cheeks throw no blotches.
    rig = _CellLight_FaceDir.xyz;
    normal = normalize(normal + _FaceForward.xyz * 2.0);
#endif
    vec3 light = dot(rig, rig) > 0.0 ? normalize(rig) : u_LightDirection.xyz;
    float facing = dot(normal, light);
    float lit = smoothstep(-0.02, 0.06, facing);
#ifdef _SHADOW_ATTENUATION
    lit *= Sunlight(normal);
#endif
    vec3 color = albedo.rgb * mix(_ShadeColor.rgb, vec3(1.0), lit);
    float grazing = 1.0 - max(dot(normal, ViewDirection()), 0.0);
    float rim = smoothstep(0.97 - _LightRimRange, 1.03 - _LightRimRange, grazing);
    color += _RimColor.rgb * rim * smoothstep(_LightRimThreshold - 0.2, _LightRimThreshold, facing);
    color = (color + texture(_EmissionTex, v_Uv).rgb * _EmissionColor.rgb) * _BrightnessValue + _HitColor.rgb;
    o_Color = vec4(mix(_DissolveColor.rgb, color, step(0.07, Remaining())), albedo.a);
}

@pass
@when _OutlineWidth
@blend _SrcBlend _DstBlend
@zwrite _ZWrite
@cull front
@vertex
void main() {
    StandardVertex();
    // The width is in pixels of a 720-line picture, and thins out with distance.
    vec2 outward = (u_Projection * u_View * vec4(v_Normal, 0.0)).xy * u_Screen.xy;
    outward *= inversesqrt(max(dot(outward, outward), 1e-20));
    float nearness = clamp(u_Projection[1][1] / gl_Position.w * 2.5, 0.6, 1.5);
    float width = _OutlineWidth * (1.0 + _OutlineExtraPower) * nearness / 360.0;
    gl_Position.xy += outward * vec2(u_Screen.y * u_Screen.z, 1.0) * width * gl_Position.w;
}
@fragment
void main() {
    // The outline is the inside of the body, which would show through the holes of a dissolve.
    if (Remaining() < 1.0 && _DissolveRange + _WeaponDissolveRange > 0.0) discard;
    vec4 albedo = Albedo();
    o_Color = vec4(albedo.rgb * _OutlineColor.rgb * _BrightnessValue, albedo.a);
}

@pass shadow
@cull off
@fragment
void main() { o_Color = Albedo(); }
)glsl";

constexpr std::string_view LitShader = R"glsl(
@texture _MainTex
@vector _MainTex_ST 1 1 0 0
@vector _Color 1 1 1 1
@texture _EmissionTex
@vector _EmissionColor 0 0 0 1
@float _Cutoff 0
@float _SrcBlend 1
@float _DstBlend 0
@float _ZWrite 1
@float _Cull 2

#ifdef FRAGMENT
vec4 Albedo() {
    vec4 albedo = texture(_MainTex, v_Uv * _MainTex_ST.xy + _MainTex_ST.zw) * _Color * v_Color;
    if (albedo.a < _Cutoff) discard;
    return albedo;
}
#endif

@pass
@blend _SrcBlend _DstBlend
@zwrite _ZWrite
@cull _Cull
@fragment
void main() {
    vec4 albedo = Albedo();
    vec3 normal = SurfaceNormal();
    float direct = smoothstep(0.0, 0.9, dot(normal, u_LightDirection.xyz)) * Sunlight(normal);
    vec3 light = u_AmbientColor.rgb * (0.88 + 0.12 * normal.y) + u_LightColor.rgb * direct * 0.55;
    o_Color = vec4(Fogged(albedo.rgb * light + texture(_EmissionTex, v_Uv).rgb * _EmissionColor.rgb), albedo.a);
}

@pass shadow
@cull off
@fragment
void main() { o_Color = Albedo(); }
)glsl";

// Texture times material colour times vertex colour, with no light or fog. The zw part of
// _MainTex_ST shifts the picture after xy has scaled it, which VideoOverlay uses to crop. There is
// no shadow pass, and the shadow drawing skips materials whose shader gives none.
constexpr std::string_view UnlitShader = R"glsl(
@texture _MainTex
@vector _MainTex_ST 1 1 0 0
@vector _Color 1 1 1 1
@float _Cutoff 0
@float _SrcBlend 1
@float _DstBlend 0
@float _ZWrite 1
@float _Cull 2

@pass
@blend _SrcBlend _DstBlend
@zwrite _ZWrite
@cull _Cull
@fragment
void main() {
    o_Color = texture(_MainTex, v_Uv * _MainTex_ST.xy + _MainTex_ST.zw) * _Color * v_Color;
    if (o_Color.a < _Cutoff) discard;
}
)glsl";

// Depth is tested but not written, so overlapping particles blend instead of cutting each other
// out. With culling off they show from both sides.
constexpr std::string_view ParticleShader = R"glsl(
@queue 3000
@texture _MainTex
@vector _MainTex_ST 1 1 0 0
@vector _Color 1 1 1 1
@float _SrcBlend 5
@float _DstBlend 10

@pass
@blend _SrcBlend _DstBlend
@zwrite off
@cull off
@fragment
void main() { o_Color = texture(_MainTex, v_Uv * _MainTex_ST.xy + _MainTex_ST.zw) * _Color * v_Color; }
)glsl";

// Depth is set just short of the far plane, so the sky fills only what nearer things left open,
// and is not clipped. Colours come from the direction of view: at look.y 0.2 the blend is already
// 0.59 of the way to the top colour. About 1.5% of the star cells hold a star. Clouds lie on a
// flat layer, and the 0.22 keeps the division finite at the horizon. The panorama is read at mip
// level 0, because its u jumps from 1 to 0 behind the viewer and automatic mip selection would
// draw a seam there.
constexpr std::string_view SkyShader = R"glsl(
@queue 1000
@texture _MainTex
@vector _TopColor 0.22 0.45 0.85 1
@vector _HorizonColor 0.78 0.88 0.97 1
@vector _GroundColor 0.45 0.5 0.58 1
@vector _CloudColor 1 1 1 0.8
@float _Stars 0
@float _Rotation 0

@pass
@zwrite off
@cull off
@vertex
void main() {
    StandardVertex();
    gl_Position.z = gl_Position.w * 0.99999;
}
@fragment
void main() {
    vec3 look = -ViewDirection();
    float turn = radians(_Rotation);
    look.xz = mat2(cos(turn), sin(turn), -sin(turn), cos(turn)) * look.xz;
    vec3 color = look.y > 0.0 ? mix(_HorizonColor.rgb, _TopColor.rgb, 1.0 - exp(-look.y * 4.5))
                              : mix(_HorizonColor.rgb, _GroundColor.rgb, smoothstep(0.05, 0.4, -look.y));
    float above = smoothstep(0.0, 0.1, look.y);
    if (_Stars > 0.0) {
        vec3 cell = look * 160.0;
        float star = step(0.985, Hash(floor(cell))) * (1.0 - smoothstep(0.1, 0.4, length(fract(cell) - 0.5)));
        color += star * _Stars * above;
    }
    if (_CloudColor.a > 0.0 && above > 0.0) {
        vec3 place = vec3(look.xz / (look.y + 0.22) * 1.8 + u_Time * 0.01, 0.0);
        float cloud = Noise(place) * 0.6 + Noise(place * 2.7) * 0.28 + Noise(place * 7.0) * 0.12;
        color = mix(color, _CloudColor.rgb, smoothstep(0.52, 0.68, cloud) * _CloudColor.a * above);
    }
    vec2 panorama = vec2(atan(look.x, look.z) / 6.2831853, -asin(clamp(look.y, -1.0, 1.0)) / 3.1415927) + 0.5;
    o_Color = vec4(color * textureLod(_MainTex, panorama, 0.0).rgb, 1.0);
}
)glsl";

// Depth testing is off so that what the target's depth buffer holds cannot hide parts of the copy,
// and depth writes are off to leave that buffer as it was.
constexpr std::string_view CopyShader = R"glsl(
@texture _MainTex

@pass
@ztest off
@zwrite off
@cull off
@fragment
void main() { o_Color = texture(_MainTex, v_Uv); }
)glsl";

// Needs no texture, property or light, so it can stand in for a shader whatever the material
// holds. Its flat magenta is easy to spot.
constexpr std::string_view ErrorShader = R"glsl(
@pass
@cull off
@fragment
void main() { o_Color = vec4(1.0, 0.0, 1.0, 1.0); }
)glsl";

}  // namespace

// Names are matched exactly, case included: "Lit" is found and "lit" gives an empty view. The
// views point at string literals, so callers may keep them for as long as the program runs.
std::string_view BuiltinShaderText(std::string_view name) {
    static constexpr std::pair<std::string_view, std::string_view> Shaders[] = {
        {"Cel", CelShader}, {"Lit", LitShader},   {"Unlit", UnlitShader}, {"Particle", ParticleShader},
        {"Sky", SkyShader}, {"Copy", CopyShader}, {"Error", ErrorShader},
    };
    for (const auto& [known, text] : Shaders) {
        if (known == name) return text;
    }
    return {};
}

}  // namespace detail
