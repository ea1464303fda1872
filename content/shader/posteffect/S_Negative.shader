@texture _MainTex

@pass
@ztest off
@zwrite off
@cull off
@fragment
void main() {
    vec4 color = texture(_MainTex, v_Uv);
    o_Color = vec4(1.0 - color.rgb, color.a);
}
