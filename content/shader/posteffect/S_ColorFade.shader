@texture _MainTex
@float _ColorFadeStrength 0
@vector _ColorFadeColor 0 0 0 1

@pass
@ztest off
@zwrite off
@cull off
@fragment
void main() {
    vec4 color = texture(_MainTex, v_Uv);
    o_Color = vec4(mix(color.rgb, _ColorFadeColor.rgb, _ColorFadeStrength * _ColorFadeColor.a), color.a);
}
