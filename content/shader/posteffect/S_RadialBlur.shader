@texture _MainTex
@vector _BlurCenterPos 0.5 0.5 0 0
@float _BlurSize 0
@float _Samples 5

@pass
@ztest off
@zwrite off
@cull off
@fragment
void main() {
    vec2 toCenter = _BlurCenterPos.xy - v_Uv;
    int samples = max(int(_Samples), 1);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < samples; ++i) sum += texture(_MainTex, v_Uv + toCenter * _BlurSize * 0.01 * float(i));
    o_Color = sum / float(samples);
}
