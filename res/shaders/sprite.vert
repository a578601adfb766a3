// Draws exactly what the fixed-function path draws: the vertex in the current
// projection, its texture coordinate and its colour.
#version 110

void main()
{
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
}
