#pragma once
// Anti-roll bars, shared by the player's cars and the arena's computer-driven ones: on each
// axle the difference of the two wheels' suspension travel pushes the compressed side up and
// the extended side down, so a car leans less in a turn. A wheel in the air counts as fully
// extended and gets no force.
namespace vw {

class Rigidbody;
class WheelCollider;

void apply_anti_roll(Rigidbody& body, WheelCollider* left, WheelCollider* right, float stiffness);

}  // namespace vw
