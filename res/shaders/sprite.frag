// The texel tinted by the vertex colour, alpha included.
#version 110

uniform sampler2D image;

void main()
{
    gl_FragColor = texture2D(image, gl_TexCoord[0].st) * gl_Color;
}
