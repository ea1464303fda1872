@texture _MainTex
@float _ColorShift 1

@pass
@ztest off
@zwrite off
@cull off
@fragment
// Brightness as heat: blue through red to yellow.
void main() {
    vec4 color = texture(_MainTex, v_Uv);
    float heat = fract(dot(color.rgb, vec3(0.299, 0.587, 0.114)) * _ColorShift);
    vec3 cold = vec3(0.0, 0.0, 1.0), warm = vec3(1.0, 0.0, 0.0), hot = vec3(1.0, 1.0, 0.0);
    vec3 thermal = heat < 0.5 ? mix(cold, warm, heat * 2.0) : mix(warm, hot, heat * 2.0 - 1.0);
    o_Color = vec4(thermal, color.a);
}
