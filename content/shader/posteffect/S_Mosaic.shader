@texture _MainTex
@float _MosaicSize 1

@pass
@ztest off
@zwrite off
@cull off
@fragment
void main() {
    vec2 block = max(_MosaicSize, 1.0) * u_Screen.zw;
    o_Color = texture(_MainTex, (floor(v_Uv / block) + 0.5) * block);
}
