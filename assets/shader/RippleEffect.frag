#version 330 core
// Water over the table: each droplet spreads a ring whose profile is the baked waveform (uLookup's red:
// height * 0.5 + 0.5 along the ring's age). The rings' slopes bend the picture behind them and catch a glint.
in vec2 vUv;
out vec4 fragColor;

uniform sampler2D uFrame;
uniform sampler2D uLookup;
uniform vec4 uPoints[16]; // x scaled by the aspect, y, age in wave-time units, unused
uniform int uPointCount;
uniform float uAspect;
uniform float uRefraction;
uniform float uReflection;
uniform vec4 uReflectionColor;

float Height(vec2 p) {
    float height = 0.0;
    for (int i = 0; i < uPointCount; ++i) {
        // The ring front moves one unit of screen height per unit of age.
        float age = uPoints[i].z - distance(p, uPoints[i].xy);
        height += texture(uLookup, vec2(clamp(age, 0.0, 1.0), 0.5)).r * 2.0 - 1.0;
    }
    return height;
}

void main() {
    const float kStep = 0.01;
    vec2 p = vec2(vUv.x * uAspect, vUv.y);
    float h = Height(p);
    vec2 slope = vec2(Height(p + vec2(kStep, 0.0)) - h, Height(p + vec2(0.0, kStep)) - h);
    vec3 colour = texture(uFrame, vUv + slope * uRefraction * 0.2).rgb;
    float glint = clamp(pow(length(slope) * 3.0 * uReflection, 3.0), 0.0, 1.0);
    fragColor = vec4(mix(colour, uReflectionColor.rgb, glint), 1.0);
}
