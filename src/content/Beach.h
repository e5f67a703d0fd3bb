#pragma once
// The beach around the match: sand, sea, sky, the backdrop and the palms.
namespace content {

void BuildBeach();

}  // namespace content
