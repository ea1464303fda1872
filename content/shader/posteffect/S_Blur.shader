@texture _MainTex
@vector _MainTex_TexelSize 0 0 0 0
@float _BlurSize 1

@pass
@ztest off
@zwrite off
@cull off
@fragment
// Four taps half a texel apart on each diagonal, each level softening the last.
void main() {
    vec2 step = _MainTex_TexelSize.xy * (0.5 + _BlurSize);
    vec4 sum = texture(_MainTex, v_Uv + vec2(step.x, step.y)) + texture(_MainTex, v_Uv + vec2(-step.x, step.y)) +
               texture(_MainTex, v_Uv + vec2(step.x, -step.y)) + texture(_MainTex, v_Uv + vec2(-step.x, -step.y));
    o_Color = sum * 0.25;
}
