#pragma once
// The menu-and-match scene's physical match set: beach, goal, rocks, ball,
// keeper, camera and the match controller with its helpers.
namespace content {

void BuildMatchScene();

}  // namespace content
