@texture _MainTex
@vector _MainTex_TexelSize 0 0 0 0
@texture _CoCTex
@texture _DoFTex
@float _FocusDistance 3
@float _LensCoeff 0.01
@float _MaxCoC 0.01
@float _RcpMaxCoC 100
@float _RcpAspect 0.5625

@pass
@ztest off
@zwrite off
@cull off
@fragment
// The camera's own depth, which every material shares; declared here, not as a property, so that no material's
// empty default hides it.
uniform sampler2D _CameraDepthTexture;

// The circle of confusion, from -1 (near) to 1 (far), as a share of the largest.
void main() {
    float depth = EyeDepth(texture(_CameraDepthTexture, v_Uv).r);
    float coc = (depth - _FocusDistance) * _LensCoeff / max(depth, 1e-3);
    o_Color = vec4(clamp(coc * _RcpMaxCoC, -1.0, 1.0), 0.0, 0.0, 1.0);
}

@pass
@ztest off
@zwrite off
@cull off
@fragment
void main() { o_Color = texture(_MainTex, v_Uv); }

@pass
@ztest off
@zwrite off
@cull off
@fragment
// A disc of taps as wide as the largest circle.
void main() {
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 16; ++i) {
        float angle = float(i) * 2.39996;
        float radius = sqrt(float(i) / 16.0) * _MaxCoC;
        sum += texture(_MainTex, v_Uv + vec2(cos(angle) * _RcpAspect, sin(angle)) * radius);
    }
    o_Color = sum / 16.0;
}

@pass
@ztest off
@zwrite off
@cull off
@fragment
void main() {
    vec2 step = _MainTex_TexelSize.xy * 0.5;
    o_Color = (texture(_MainTex, v_Uv + step) + texture(_MainTex, v_Uv - step)) * 0.5;
}

@pass
@ztest off
@zwrite off
@cull off
@fragment
// Sharp where the circle is small, the blurred picture where it is large.
void main() {
    float coc = abs(texture(_CoCTex, v_Uv).r);
    vec4 sharp = texture(_MainTex, v_Uv);
    vec4 soft = texture(_DoFTex, v_Uv);
    o_Color = vec4(mix(sharp.rgb, soft.rgb, smoothstep(0.1, 0.6, coc)), sharp.a);
}
