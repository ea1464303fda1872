@texture _MainTex

@pass
@ztest off
@zwrite off
@cull off
@fragment
// Where a distorting object stands, the mask lets the offset through.
void main() { o_Color = vec4(0.0, 0.0, 0.0, 0.0); }
