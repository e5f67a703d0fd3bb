#pragma once
// Bullet's headers are not clean under our warning flags: treat them as
// system headers. Include Bullet only through this file, and only from .cpp
// files of the physics layer.
#pragma GCC system_header
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
