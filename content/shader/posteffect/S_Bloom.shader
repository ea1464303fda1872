@texture _MainTex
@vector _MainTex_TexelSize 0 0 0 0
@texture _Source
@vector _Parameter 1 0 0.9 0.9

// Blur size, unused, threshold, intensity.
#ifdef FRAGMENT
vec4 Taps(vec2 uv) {
    vec2 step = _MainTex_TexelSize.xy * (0.5 + _Parameter.x);
    return (texture(_MainTex, uv + step) + texture(_MainTex, uv - step) + texture(_MainTex, uv + vec2(step.x, -step.y)) +
            texture(_MainTex, uv + vec2(-step.x, step.y))) * 0.25;
}
#endif

@pass
@ztest off
@zwrite off
@cull off
@fragment
// Keeps what is brighter than the threshold.
void main() {
    vec4 color = Taps(v_Uv);
    float bright = max(color.r, max(color.g, color.b));
    o_Color = vec4(color.rgb * max(bright - _Parameter.z, 0.0) / max(bright, 1e-4), 1.0);
}

@pass
@ztest off
@zwrite off
@cull off
@fragment
void main() { o_Color = Taps(v_Uv); }

@pass
@ztest off
@zwrite off
@cull off
@blend One One
@fragment
// Adds the smaller level to this one's own picture.
void main() { o_Color = Taps(v_Uv); }

@pass
@ztest off
@zwrite off
@cull off
@fragment
void main() { o_Color = Taps(v_Uv); }

@pass
@ztest off
@zwrite off
@cull off
@fragment
void main() {
    vec4 source = texture(_Source, v_Uv);
    o_Color = vec4(source.rgb + Taps(v_Uv).rgb * _Parameter.w, source.a);
}

@pass
@ztest off
@zwrite off
@cull off
@fragment
void main() { o_Color = vec4(Taps(v_Uv).rgb * _Parameter.w, 1.0); }
