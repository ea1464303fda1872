@texture _MainTex
@texture _NoiseTex
@vector _NoiseTilingPerChannel 50 50 50 0
@vector _MidGrey 0.2 1.25 -5 0
@vector _NoiseAmount 2 4 4 0

@pass
@ztest off
@zwrite off
@cull off
@fragment
// Film grain: the noise darkens the shadows and lifts the lights around the mid grey.
void main() {
    vec4 color = texture(_MainTex, v_Uv);
    float grey = dot(color.rgb, vec3(0.299, 0.587, 0.114));
    float noise = texture(_NoiseTex, v_Uv * _NoiseTilingPerChannel.x).r - 0.5;
    float weight = grey < _MidGrey.x ? _NoiseAmount.y * (1.0 - grey * _MidGrey.y) : _NoiseAmount.z * grey;
    o_Color = vec4(color.rgb + noise * weight * _NoiseAmount.x * 0.02, color.a);
}
