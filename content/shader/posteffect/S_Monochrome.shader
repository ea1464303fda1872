@texture _MainTex
@float _Strength 1

@pass
@ztest off
@zwrite off
@cull off
@fragment
void main() {
    vec4 color = texture(_MainTex, v_Uv);
    float grey = dot(color.rgb, vec3(0.299, 0.587, 0.114));
    o_Color = vec4(mix(color.rgb, vec3(grey), _Strength), color.a);
}
