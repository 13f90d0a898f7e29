/*
 * Turns the calls made on a Bullet world into lines of text, each starting with a code letter or
 * word and, where it concerns one object, that object's serial. Open writes the header, the
 * gravity and a snapshot of the objects, the event methods then append lines in call order, and
 * Close adds the final poses and an "end" line. They share one stream, and a null mOut means no
 * trace is running. The public event methods test for that; the Write helpers do not, so they may
 * only be reached once a stream is open.
 */
#include "engine/physics/detail/PhysicsTrace.h"

#include "engine/base/Log.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {
namespace {

// The serial must be in user index 2 before an object is traced; PhysicsWorldImpl::Bind puts it
// there. User index 1 would not do as a name, because it is a slot that changes when another
// object is removed.
int SerialOf(const btCollisionObject& object) {
    return object.getUserIndex2();
}

/// The broadphase's own order of the objects (its proxy ids), which decides the order of their pairs.
std::vector<const btCollisionObject*> InPairingOrder(const btDiscreteDynamicsWorld& world) {
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    std::vector<const btCollisionObject*> ordered;
    ordered.reserve(static_cast<size_t>(objects.size()));
    for (int i = 0; i < objects.size(); ++i) {
        ordered.push_back(objects[i]);
    }
    std::sort(ordered.begin(), ordered.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getBroadphaseHandle()->m_uniqueId < b->getBroadphaseHandle()->m_uniqueId;
    });
    return ordered;
}

} // namespace

// Only releases the stream. The final poses and the "end" line need the world, so they come from
// Close, which has to run first for a complete trace.
PhysicsTrace::~PhysicsTrace() {
    if (mOut != nullptr) {
        std::fclose(mOut);
    }
}

bool PhysicsTrace::Open(const std::string& path, const btDiscreteDynamicsWorld& world) {
    if (mOut != nullptr) {
        Log::Error("physics: a trace is already being written to " + mPath);
        return false;
    }
    mOut = std::fopen(path.c_str(), "w");
    if (mOut == nullptr) {
        Log::Error("physics: cannot write the trace file " + path);
        return false;
    }
    // Set only once the file is open, since the messages about a trace in progress and about a
    // failed close name this path.
    mPath = path;
    mShapeWarned = false;
    std::fprintf(mOut, "%s\n", kHeader);
    WorldGravity(world.getGravity());
    // A trace begun in a running world starts from the objects as they are; their contacts' history is not
    // part of it, so such a replay is the same world but not the same bits.
    for (const btCollisionObject* object : InPairingOrder(world)) {
        // The filter is read from the proxy because the collision object itself does not hold it.
        // AddObject and AddBody take it as arguments instead, as they run before the object has a
        // proxy.
        const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        const int group = proxy->m_collisionFilterGroup;
        const int mask = proxy->m_collisionFilterMask;
        if (const btRigidBody* body = btRigidBody::upcast(object)) {
            // Bullet keeps the inverse mass, so the mass is recovered from it: an inverse of 0.25
            // gives 4. An inverse of 0 marks a body that forces cannot move and is written as mass
            // 0, which also avoids a division by zero.
            const float inverse = body->getInvMass();
            AddBody(*body, group, mask, inverse > 0.0f ? 1.0f / inverse : 0.0f, body->getLocalInertia());
        } else {
            AddObject(*object, group, mask);
        }
    }
    Log::Info("physics: writing a trace to " + path);
    return true;
}

void PhysicsTrace::Close(const btDiscreteDynamicsWorld& world) {
    if (mOut == nullptr) {
        return;
    }
    for (const btCollisionObject* object : InPairingOrder(world)) {
        PoseEvent('=', *object, object->getWorldTransform());
    }
    std::fprintf(mOut, "end\n");
    // The error flag has to be read before fclose, after which the stream may not be touched.
    // fclose can fail by itself when it flushes the last buffered data, so both results count, and
    // it stands first in the condition so that it runs either way.
    const bool failed = std::ferror(mOut) != 0;
    if (std::fclose(mOut) != 0 || failed) {
        Log::Error("physics: the trace file " + mPath + " could not be written completely");
    }
    // Keeps the destructor from closing the stream twice, turns later events into no-ops and lets
    // Open start another trace.
    mOut = nullptr;
}

void PhysicsTrace::AddObject(const btCollisionObject& object, int group, int mask) {
    if (mOut != nullptr) {
        // The null inertia tells WriteAdd that this is no rigid body, so the mass of 0 is never
        // written.
        WriteAdd(object, group, mask, 0.0f, nullptr);
    }
}

void PhysicsTrace::AddBody(const btRigidBody& body, int group, int mask, float mass,
                           const btVector3& inertia) {
    if (mOut != nullptr) {
        WriteAdd(body, group, mask, mass, &inertia);
    }
}

void PhysicsTrace::ActivationState(const btCollisionObject& object, int state) {
    if (mOut != nullptr) {
        std::fprintf(mOut, "S %d %d\n", SerialOf(object), state);
    }
}

void PhysicsTrace::Flags(const btCollisionObject& object, int flags) {
    if (mOut != nullptr) {
        std::fprintf(mOut, "U %d %d\n", SerialOf(object), flags);
    }
}

void PhysicsTrace::CollisionFlags(const btCollisionObject& object, int flags) {
    if (mOut != nullptr) {
        std::fprintf(mOut, "O %d %d\n", SerialOf(object), flags);
    }
}

void PhysicsTrace::Damping(const btCollisionObject& object, float linear, float angular) {
    if (mOut != nullptr) {
        // No space follows the serial, because WriteFloat puts one in front of each number.
        std::fprintf(mOut, "D %d", SerialOf(object));
        WriteFloat(linear);
        WriteFloat(angular);
        std::fputc('\n', mOut);
    }
}

void PhysicsTrace::MassProps(const btCollisionObject& object, float mass, const btVector3& inertia) {
    if (mOut != nullptr) {
        std::fprintf(mOut, "M %d", SerialOf(object));
        WriteFloat(mass);
        WriteVector(inertia);
        std::fputc('\n', mOut);
    }
}

void PhysicsTrace::WorldGravity(const btVector3& gravity) {
    if (mOut != nullptr) {
        // Case matters in the codes: 'g' is the world's gravity while 'G' is a body's angular
        // velocity, just as 's' is a step and 'S' an activation state.
        std::fputc('g', mOut);
        WriteVector(gravity);
        std::fputc('\n', mOut);
    }
}

void PhysicsTrace::Step(float step) {
    if (mOut != nullptr) {
        std::fputc('s', mOut);
        WriteFloat(step);
        std::fputc('\n', mOut);
    }
}

void PhysicsTrace::Mark() {
    if (mOut != nullptr) {
        std::fprintf(mOut, "mark\n");
    }
}

void PhysicsTrace::Event(char kind, const btCollisionObject& object) {
    if (mOut != nullptr) {
        std::fprintf(mOut, "%c %d\n", kind, SerialOf(object));
    }
}

// Takes the pose as an argument because a move is traced before it is applied, when the object
// still holds its old pose.
void PhysicsTrace::PoseEvent(char kind, const btCollisionObject& object, const btTransform& pose) {
    if (mOut != nullptr) {
        std::fprintf(mOut, "%c %d", kind, SerialOf(object));
        WriteTransform(pose);
        std::fputc('\n', mOut);
    }
}

void PhysicsTrace::VectorEvent(char kind, const btCollisionObject& object, const btVector3& v) {
    if (mOut != nullptr) {
        std::fprintf(mOut, "%c %d", kind, SerialOf(object));
        WriteVector(v);
        std::fputc('\n', mOut);
    }
}

// The fields have no names, so their order is the format and a reader must take them in exactly
// this sequence. A sleeping static object with serial 7, group 2, mask -1 ^ 2 = -3 and collision
// flags 1 begins "+ o 7 2 -3 1 2".
void PhysicsTrace::WriteAdd(const btCollisionObject& object, int group, int mask, float mass,
                            const btVector3* inertia) {
    const btRigidBody* body = inertia != nullptr ? btRigidBody::upcast(&object) : nullptr;
    const char kind = body != nullptr ? 'r' : (btGhostObject::upcast(&object) != nullptr ? 'g' : 'o');
    std::fprintf(mOut, "+ %c %d %d %d %d %d", kind, SerialOf(object), group, mask, object.getCollisionFlags(),
                 object.getActivationState());
    WriteFloat(object.getDeactivationTime());
    WriteFloat(object.getFriction());
    WriteFloat(object.getRestitution());
    WriteFloat(object.getRollingFriction());
    WriteTransform(object.getWorldTransform());
    // Bullet keeps this transform apart from the world transform and the two can differ, so one
    // cannot stand in for the other.
    WriteTransform(object.getInterpolationWorldTransform());
    if (body != nullptr) {
        WriteFloat(mass);
        WriteVector(*inertia);
        WriteFloat(body->getLinearDamping());
        WriteFloat(body->getAngularDamping());
        WriteFloat(body->getLinearSleepingThreshold());
        WriteFloat(body->getAngularSleepingThreshold());
        std::fprintf(mOut, " %d", body->getFlags());
        WriteFloat(body->getCcdMotionThreshold());
        WriteFloat(body->getCcdSweptSphereRadius());
        WriteVector(body->getLinearVelocity());
        WriteVector(body->getAngularVelocity());
        WriteVector(body->getGravity());
        // The 1 or 0 tells the reader whether a pose follows. That pose can differ from the world
        // transform: a kinematic body moved by code has the new one only in its motion state until
        // the next step.
        if (const btMotionState* motion = body->getMotionState()) {
            btTransform pose;
            motion->getWorldTransform(pose);
            std::fprintf(mOut, " 1");
            WriteTransform(pose);
        } else {
            std::fprintf(mOut, " 0");
        }
    }
    // Comes last because its length depends on the kind of shape.
    WriteShape(*object.getCollisionShape());
    std::fputc('\n', mOut);
}

// Each shape is a code followed by its own fields. Cases that succeed return; those that break out
// of the switch end at the "?" below.
void PhysicsTrace::WriteShape(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
    case EMPTY_SHAPE_PROXYTYPE:
        std::fprintf(mOut, " e");
        return;
    case SPHERE_SHAPE_PROXYTYPE:
        std::fprintf(mOut, " s");
        WriteFloat(static_cast<const btSphereShape&>(shape).getRadius());
        return;
    case BOX_SHAPE_PROXYTYPE:
    case CYLINDER_SHAPE_PROXYTYPE: {
        // The dimensions Bullet keeps (inside the margin) and the margin, set as they are on replay.
        const auto& convex = static_cast<const btConvexInternalShape&>(shape);
        // A box has no up axis and gets -1, so both kinds have the same fields. With a margin of
        // 0.04, a box of half extent 0.5 is written as 0.46.
        const int axis = shape.getShapeType() == BOX_SHAPE_PROXYTYPE
                             ? -1
                             : static_cast<const btCylinderShape&>(shape).getUpAxis();
        std::fprintf(mOut, " %c %d", shape.getShapeType() == BOX_SHAPE_PROXYTYPE ? 'b' : 'c', axis);
        WriteFloat(convex.getMargin());
        WriteVector(convex.getImplicitShapeDimensions());
        return;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        std::fprintf(mOut, " p %d", capsule.getUpAxis());
        WriteFloat(capsule.getRadius());
        // Half the length between the centres of the two caps, without the caps: radius 0.5 and
        // half height 0.5 make a capsule 2 long.
        WriteFloat(capsule.getHalfHeight());
        return;
    }
    case CONVEX_HULL_SHAPE_PROXYTYPE: {
        const auto& hull = static_cast<const btConvexHullShape&>(shape);
        std::fprintf(mOut, " h");
        WriteFloat(hull.getMargin());
        std::fprintf(mOut, " %d", hull.getNumPoints());
        for (int i = 0; i < hull.getNumPoints(); ++i) {
            WriteVector(hull.getUnscaledPoints()[i]);
        }
        return;
    }
    case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
        const btStridingMeshInterface* mesh =
            static_cast<const btBvhTriangleMeshShape&>(shape).getMeshInterface();
        const unsigned char* vertices = nullptr;
        const unsigned char* indices = nullptr;
        int vertexCount = 0;
        int vertexStride = 0;
        int indexStride = 0;
        int faces = 0;
        PHY_ScalarType vertexType = PHY_FLOAT;
        PHY_ScalarType indexType = PHY_INTEGER;
        // Checked before anything is locked or written, so this exit needs no unlock and leaves no
        // half-written mesh in the line.
        if (mesh->getNumSubParts() != 1) {
            break;
        }
        mesh->getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, vertexStride, &indices,
                                               indexStride, faces, indexType, 0);
        // The loops below read the raw bytes as float and int, so other element types must be
        // turned away here. The lock is already held and has to be released on this path too.
        if (vertexType != PHY_FLOAT || indexType != PHY_INTEGER) {
            mesh->unLockReadOnlyVertexBase(0);
            break;
        }
        // Written as the triangles the mesh was built from, each corner in full.
        std::fprintf(mOut, " t %d", faces);
        for (int f = 0; f < faces; ++f) {
            // Strides are in bytes, hence the byte pointers: with an index stride of 12, face 2
            // starts at byte 24. Widening before the multiplication keeps the offset of a large
            // mesh from overflowing int.
            const auto* corner =
                reinterpret_cast<const int*>(indices + static_cast<std::ptrdiff_t>(f) * indexStride);
            for (int c = 0; c < 3; ++c) {
                const auto* v = reinterpret_cast<const float*>(
                    vertices + static_cast<std::ptrdiff_t>(corner[c]) * vertexStride);
                WriteVector(btVector3(v[0], v[1], v[2]));
            }
        }
        mesh->unLockReadOnlyVertexBase(0);
        return;
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        std::fprintf(mOut, " C %d", compound.getNumChildShapes());
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            WriteTransform(compound.getChildTransform(i));
            // Recurses, so compounds may nest. A child that cannot be described leaves its "?" in
            // the middle of the line and the remaining children still follow.
            WriteShape(*compound.getChildShape(i));
        }
        return;
    }
    default:
        break;
    }
    // The replay refuses the trace at this shape rather than replay a different world.
    std::fprintf(mOut, " ?");
    // The "?" is written for each such shape, but the log line appears once per trace; Open resets
    // the flag.
    if (!mShapeWarned) {
        mShapeWarned = true;
        Log::Error(std::string("physics: the trace cannot describe a shape of type ") + shape.getName());
    }
}

// Twelve numbers, the basis row by row and then the origin. Writing the matrix itself avoids the
// rounding that a conversion to a quaternion and back would add.
void PhysicsTrace::WriteTransform(const btTransform& pose) {
    const btMatrix3x3& basis = pose.getBasis();
    for (int row = 0; row < 3; ++row) {
        WriteVector(basis[row]);
    }
    WriteVector(pose.getOrigin());
}

// Bullet's vector has a fourth component, which is left out.
void PhysicsTrace::WriteVector(const btVector3& v) {
    WriteFloat(v.x());
    WriteFloat(v.y());
    WriteFloat(v.z());
}

void PhysicsTrace::WriteFloat(float value) {
    // Widening float to double is exact and %a prints the binary value without decimal rounding,
    // so even the sign of a zero survives. The leading space separates the number from whatever
    // precedes it.
    std::fprintf(mOut, " %a", static_cast<double>(value));
}

} // namespace engine
