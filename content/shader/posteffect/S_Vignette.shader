@texture _MainTex
@float _VignetteIntensity 0.4286
@vector _VignetteColor 1 1 1 1

@pass
@ztest off
@zwrite off
@cull off
@fragment
void main() {
    vec4 color = texture(_MainTex, v_Uv);
    vec2 centred = v_Uv - 0.5;
    float shade = clamp(1.0 - dot(centred, centred) * 2.0 * _VignetteIntensity, 0.0, 1.0);
#ifdef _COLOR_VIGNETTE
    o_Color = vec4(mix(_VignetteColor.rgb, color.rgb, shade), color.a);
#else
    o_Color = vec4(color.rgb * shade, color.a);
#endif
}
