@texture _MainTex
@float _AccumOrig 0.2

@pass
@ztest off
@zwrite off
@cull off
@blend SrcAlpha OneMinusSrcAlpha
@fragment
// Draws the new picture over the history with the share that stays sharp.
void main() { o_Color = vec4(texture(_MainTex, v_Uv).rgb, _AccumOrig); }
