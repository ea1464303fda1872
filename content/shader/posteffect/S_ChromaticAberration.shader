@texture _MainTex
@float _ChromaticAberration 0

@pass
@ztest off
@zwrite off
@cull off
@fragment
void main() {
    vec2 offset = (v_Uv - 0.5) * _ChromaticAberration * 0.0001;
    vec4 color = texture(_MainTex, v_Uv);
    o_Color = vec4(texture(_MainTex, v_Uv + offset).r, color.g, texture(_MainTex, v_Uv - offset).b, color.a);
}
