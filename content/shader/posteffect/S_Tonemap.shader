@texture _MainTex
@float _fLinearSectionStart 0.22
@float _fLinearSectionLength 0.4

@pass
@ztest off
@zwrite off
@cull off
@fragment
// Linear up to the start of the shoulder, then rolls off towards white.
void main() {
    vec4 color = texture(_MainTex, v_Uv);
    float start = _fLinearSectionStart;
    float end = start + _fLinearSectionLength;
    vec3 over = max(color.rgb - end, 0.0);
    vec3 shoulder = end + (1.0 - end) * (1.0 - exp(-over / max(1.0 - end, 1e-3)));
    o_Color = vec4(mix(color.rgb, shoulder, step(end, color.rgb)), color.a);
}
