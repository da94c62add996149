// Placeholder until the boundary types land.
