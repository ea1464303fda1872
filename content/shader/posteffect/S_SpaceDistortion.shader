@texture _MainTex
@texture _DistortionTex
@float _DistortionPower 0.02
@float _NoAlphaMask 0

@pass
@ztest off
@zwrite off
@cull off
@fragment
// The distortion texture holds offsets around (0.5, 0.5), which is no shift at all.
void main() {
    vec4 offset = texture(_DistortionTex, v_Uv);
    vec2 shift = (offset.rg - 0.5) * 2.0 * _DistortionPower * max(offset.a, _NoAlphaMask);
    o_Color = texture(_MainTex, v_Uv + shift);
}
