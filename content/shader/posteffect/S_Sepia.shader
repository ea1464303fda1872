@texture _MainTex
@float _Strength 1

@pass
@ztest off
@zwrite off
@cull off
@fragment
void main() {
    vec4 color = texture(_MainTex, v_Uv);
    vec3 sepia = vec3(dot(color.rgb, vec3(0.393, 0.769, 0.189)), dot(color.rgb, vec3(0.349, 0.686, 0.168)),
                      dot(color.rgb, vec3(0.272, 0.534, 0.131)));
    o_Color = vec4(mix(color.rgb, min(sepia, 1.0), _Strength), color.a);
}
