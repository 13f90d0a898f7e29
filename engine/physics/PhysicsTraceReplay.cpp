/*
 * Replays a recorded physics trace in a Bullet world of its own, timing the steps and measuring
 * how far objects drift from their recorded poses. Run checks the header and feeds each following
 * line to ReplayWorld::Play, which steps the world, applies an event to an object found by its
 * serial number, or has Add and ReadShape build a new one. Cursor reads the numbers and remembers
 * a failure, so callers can read several values and check once. Marks in the trace choose which
 * steps are timed, and a trace without its end line is refused.
 */
#include "engine/physics/PhysicsTraceReplay.h"

#include "engine/physics/detail/PhysicsTrace.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

/// The largest shape description the replay accepts (triangles, hull points, compound children), so a
/// damaged count cannot make it reserve the machine's memory.
constexpr int kMaxShapeParts = 10'000'000;

/// Reads the numbers of one trace line.
class Cursor {
public:
    // Keeps a pointer into the text, so the line must outlive the cursor.
    explicit Cursor(const char* text) : mText(text) {}

    // Nothing clears the flag: after one bad read the whole line counts as unreadable, even if
    // later reads find numbers.
    bool Failed() const { return mFailed; }
    /// True when nothing but spaces is left.
    bool AtEnd() const {
        const char* p = mText;
        while (*p == ' ') {
            ++p;
        }
        return *p == '\0';
    }
    float Float() {
        char* end = nullptr;
        const float value = std::strtof(mText, &end);
        Advance(end);
        return value;
    }
    int Int() {
        char* end = nullptr;
        const long value = std::strtol(mText, &end, 10);
        Advance(end);
        return static_cast<int>(value);
    }
    /// A one-letter word.
    char Letter() {
        while (*mText == ' ') {
            ++mText;
        }
        // The letter must stand alone: "s 0.02" gives 's', while "s0.02" fails. The '\0' returned
        // on failure matches no kind of shape, object or event.
        if (*mText == '\0' || (mText[1] != ' ' && mText[1] != '\0')) {
            mFailed = true;
            return '\0';
        }
        return *mText++;
    }
    btVector3 Vector() {
        // Separate locals fix the order x, y, z; the arguments of an ordinary call may be
        // evaluated in any order.
        const float x = Float();
        const float y = Float();
        const float z = Float();
        return {x, y, z};
    }
    // Twelve numbers: the three rows of the rotation matrix, then the origin. 1 0 0 0 1 0 0 0 1 5
    // 0 0 is an unrotated pose at x = 5.
    btTransform Transform() {
        btMatrix3x3 basis;
        for (int row = 0; row < 3; ++row) {
            basis[row] = Vector();
        }
        const btVector3 origin = Vector();
        return btTransform(basis, origin);
    }

private:
    void Advance(char* end) {
        // Fails when no number was found or when it runs into something other than a space or the
        // end. Int therefore refuses "1.5", where strtol stops at the point, instead of reading 1
        // and leaving ".5" for the next read.
        if (end == mText || (*end != ' ' && *end != '\0')) {
            mFailed = true;
        } else {
            mText = end;
        }
    }

    const char* mText;
    bool mFailed = false;
};

/// The replay's own collision object and everything it uses.
struct Entry {
    // Bullet keeps raw pointers from object to motion state and shape, and from shape to mesh.
    // Members are destroyed in reverse order, so each user goes before what it uses; keep this
    // order.
    std::vector<std::unique_ptr<btTriangleMesh>> meshes;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btCollisionObject> object;
};

/// A plain Bullet world set up as the engine sets up its own.
class ReplayWorld {
public:
    ReplayWorld() : mDispatcher(&mConfig), mWorld(&mDispatcher, &mBroadphase, &mSolver, &mConfig) {
        // The algorithm expects the sphere first; the swapped flag tells it that the box is. The
        // dispatcher looks pairs up by ordered types, so both orders are registered.
        mBoxSphere.m_swapped = true;
        mDispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &mSphereBox);
        mDispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &mBoxSphere);
        // Bullet's ghost objects learn of their overlaps through this callback.
        mBroadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&mGhostPairs);
        // A step then updates the bounds of active objects only. Others that were moved need the
        // 'A' event to be found at their new place.
        mWorld.setForceUpdateAllAabbs(false);
    }
    ~ReplayWorld() {
        // The world is emptied here because mEntries, declared after mWorld, is destroyed before
        // it: the world would otherwise be left with pointers to freed objects.
        for (auto& [serial, entry] : mEntries) {
            mWorld.removeCollisionObject(entry.object.get());
        }
    }
    ReplayWorld(const ReplayWorld&) = delete;
    ReplayWorld& operator=(const ReplayWorld&) = delete;

    /// Plays one line; false with `error` set when it cannot.
    bool Play(const std::string& line, PhysicsReplayResult& result, std::string& error);
    bool Ended() const { return mEnded; }
    int Marks() const { return mMarks; }
    double AllStepSeconds() const { return mAllStepSeconds; }
    double AllGameSeconds() const { return mAllGameSeconds; }
    int Objects() const { return mWorld.getNumCollisionObjects(); }

private:
    btCollisionShape* ReadShape(Cursor& in, Entry& entry, int depth);
    bool Add(Cursor& in, std::string& error);
    btCollisionObject* Find(int serial) const {
        const auto it = mEntries.find(serial);
        return it == mEntries.end() ? nullptr : it->second.object.get();
    }

    // The declaration order matters: the dispatcher and the world hold pointers to the members
    // above them, which must be built earlier and destroyed later.
    btDefaultCollisionConfiguration mConfig;
    btSphereBoxCollisionAlgorithm::CreateFunc mSphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc mBoxSphere;
    btCollisionDispatcher mDispatcher;
    btGhostPairCallback mGhostPairs;
    btDbvtBroadphase mBroadphase;
    btSequentialImpulseConstraintSolver mSolver;
    btDiscreteDynamicsWorld mWorld;
    std::unordered_map<int, Entry> mEntries;
    bool mEnded = false;
    int mMarks = 0;
    // Totals over the whole replay, kept beside the timed ones because it is known only at the end
    // whether the trace has any marks.
    double mAllStepSeconds = 0.0;
    double mAllGameSeconds = 0.0;
};

// Reads one shape, and for a compound its children, into `entry`, which owns them; the returned
// pointer is only borrowed. Null means the shape cannot be read. Whatever was stored by then is
// freed with the entry, which Add drops.
btCollisionShape* ReplayWorld::ReadShape(Cursor& in, Entry& entry, int depth) {
    const char kind = in.Letter();
    std::unique_ptr<btCollisionShape> shape;
    switch (kind) {
    case 'e':
        shape = std::make_unique<btEmptyShape>();
        break;
    case 's':
        shape = std::make_unique<btSphereShape>(in.Float());
        break;
    case 'b':
    case 'c': {
        // Boxes carry an axis too, though only cylinders use it, so both kinds share one layout.
        const int axis = in.Int();
        const float margin = in.Float();
        const btVector3 dimensions = in.Vector();
        std::unique_ptr<btConvexInternalShape> convex;
        // The unit size does not last. The recorded dimensions are what Bullet keeps internally,
        // half extents less the margin: a half extent of 1 with margin 0.04 is kept as 0.96.
        const btVector3 unit(1, 1, 1);
        if (kind == 'b') {
            convex = std::make_unique<btBoxShape>(unit);
        } else if (axis == 0) {
            convex = std::make_unique<btCylinderShapeX>(unit);
        } else if (axis == 1) {
            convex = std::make_unique<btCylinderShape>(unit);
        } else if (axis == 2) {
            convex = std::make_unique<btCylinderShapeZ>(unit);
        } else {
            return nullptr;
        }
        // The margin first: setting it moves the kept dimensions, which are then set as recorded.
        convex->setMargin(margin);
        convex->setImplicitShapeDimensions(dimensions);
        shape = std::move(convex);
        break;
    }
    case 'p': {
        const int axis = in.Int();
        const float radius = in.Float();
        // The trace holds half the distance between the cap centres and Bullet takes all of it.
        // Radius 0.5 and a recorded 1 give height 2 and a capsule 3 long from tip to tip.
        const float height = 2.0f * in.Float();
        if (axis == 0) {
            shape = std::make_unique<btCapsuleShapeX>(radius, height);
        } else if (axis == 1) {
            shape = std::make_unique<btCapsuleShape>(radius, height);
        } else if (axis == 2) {
            shape = std::make_unique<btCapsuleShapeZ>(radius, height);
        } else {
            return nullptr;
        }
        break;
    }
    case 'h': {
        const float margin = in.Float();
        const int count = in.Int();
        if (in.Failed() || count < 0 || count > kMaxShapeParts) {
            return nullptr;
        }
        auto hull = std::make_unique<btConvexHullShape>();
        // The margin has to be set before recalcLocalAabb, which includes it in the cached bounds.
        hull->setMargin(margin);
        // Stops at the first bad number, so a large count on a short line does not run through
        // millions of empty reads.
        for (int i = 0; i < count && !in.Failed(); ++i) {
            hull->addPoint(in.Vector(), false);
        }
        hull->recalcLocalAabb();
        shape = std::move(hull);
        break;
    }
    case 't': {
        const int faces = in.Int();
        // Zero faces are refused, unlike zero hull points, because the shape builds a tree over
        // its triangles and needs at least one. The upper limit also keeps 3 * faces, at most
        // 30,000,000, within an int.
        if (in.Failed() || faces <= 0 || faces > kMaxShapeParts) {
            return nullptr;
        }
        auto mesh = std::make_unique<btTriangleMesh>(true, false);
        mesh->preallocateVertices(3 * faces);
        for (int f = 0; f < faces && !in.Failed(); ++f) {
            const btVector3 a = in.Vector();
            const btVector3 b = in.Vector();
            const btVector3 c = in.Vector();
            mesh->addTriangle(a, b, c, false);
        }
        // Checked before the shape is made, since its constructor builds the tree from the mesh as
        // it is at that moment.
        if (in.Failed()) {
            return nullptr;
        }
        shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        entry.meshes.push_back(std::move(mesh));
        break;
    }
    case 'C': {
        const int count = in.Int();
        // The outermost shape has depth 0, so compounds nest at most nine deep and a damaged line
        // cannot recurse without end.
        if (in.Failed() || count < 0 || count > kMaxShapeParts || depth > 8) {
            return nullptr;
        }
        auto compound = std::make_unique<btCompoundShape>(false, count);
        for (int i = 0; i < count; ++i) {
            const btTransform local = in.Transform();
            // A failed transform needs no check of its own: the cursor stays failed, so the child
            // comes back null.
            btCollisionShape* child = ReadShape(in, entry, depth + 1);
            if (child == nullptr) {
                return nullptr;
            }
            compound->addChildShape(local, child);
        }
        shape = std::move(compound);
        break;
    }
    default:
        return nullptr; // '?' (a shape the trace could not describe) or damage
    }
    if (in.Failed()) {
        return nullptr;
    }
    // Children are stored before their compound, which points at them. The pointers stay valid
    // when the vector grows, as only the owning pointers move.
    entry.shapes.push_back(std::move(shape));
    return entry.shapes.back().get();
}

// Reads the settings common to all objects, then those of the kind: 'r' a rigid body, 'g' a ghost
// object, 'o' a plain collision object. The shape comes last on the line. The world gets the
// object only once everything has been read, so a refused line leaves the world unchanged.
bool ReplayWorld::Add(Cursor& in, std::string& error) {
    const char kind = in.Letter();
    const int serial = in.Int();
    const int group = in.Int();
    const int mask = in.Int();
    const int collisionFlags = in.Int();
    const int activation = in.Int();
    const float deactivationTime = in.Float();
    const float friction = in.Float();
    const float restitution = in.Float();
    const float rolling = in.Float();
    const btTransform pose = in.Transform();
    const btTransform interpolation = in.Transform();
    if (in.Failed() || (kind != 'o' && kind != 'g' && kind != 'r')) {
        error = "an object's settings cannot be read";
        return false;
    }
    // A second emplace under the same serial would insert nothing, and the new object would be
    // freed while the world still pointed at it.
    if (mEntries.count(serial) != 0) {
        error = "object " + std::to_string(serial) + " is added twice";
        return false;
    }
    Entry entry;
    if (kind == 'r') {
        const float mass = in.Float();
        const btVector3 inertia = in.Vector();
        const float linearDamping = in.Float();
        const float angularDamping = in.Float();
        const float linearSleep = in.Float();
        const float angularSleep = in.Float();
        const int flags = in.Int();
        const float ccdThreshold = in.Float();
        const float ccdRadius = in.Float();
        const btVector3 linear = in.Vector();
        const btVector3 angular = in.Vector();
        const btVector3 gravity = in.Vector();
        const int hasMotion = in.Int();
        // The motion state's pose is on the line only when the flag is 1. Other values than 0 and
        // 1 are refused below.
        const btTransform motionPose = hasMotion == 1 ? in.Transform() : btTransform::getIdentity();
        btCollisionShape* shape = in.Failed() ? nullptr : ReadShape(in, entry, 0);
        if (shape == nullptr || !in.AtEnd() || (hasMotion != 0 && hasMotion != 1)) {
            error = "body " + std::to_string(serial) + " cannot be read";
            return false;
        }
        if (hasMotion == 1) {
            entry.motion = std::make_unique<btDefaultMotionState>(motionPose);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, entry.motion.get(), shape, inertia);
        // With a motion state Bullet's constructor takes the pose from there and ignores this one,
        // so the recorded pose is set again below for every kind of object.
        info.m_startWorldTransform = pose;
        info.m_linearDamping = linearDamping;
        info.m_angularDamping = angularDamping;
        info.m_linearSleepingThreshold = linearSleep;
        info.m_angularSleepingThreshold = angularSleep;
        info.m_friction = friction;
        info.m_restitution = restitution;
        info.m_rollingFriction = rolling;
        auto body = std::make_unique<btRigidBody>(info);
        body->setFlags(flags);
        body->setCcdMotionThreshold(ccdThreshold);
        body->setCcdSweptSphereRadius(ccdRadius);
        body->setLinearVelocity(linear);
        body->setAngularVelocity(angular);
        body->setGravity(gravity);
        entry.object = std::move(body);
    } else {
        btCollisionShape* shape = ReadShape(in, entry, 0);
        if (shape == nullptr || !in.AtEnd()) {
            error = "object " + std::to_string(serial) + " cannot be read";
            return false;
        }
        entry.object =
            kind == 'g' ? std::make_unique<btGhostObject>() : std::make_unique<btCollisionObject>();
        entry.object->setCollisionShape(shape);
        entry.object->setFriction(friction);
        entry.object->setRestitution(restitution);
        entry.object->setRollingFriction(rolling);
    }
    btCollisionObject& object = *entry.object;
    // These flags, and a body's own flags above, must be set before the object is added:
    // addRigidBody uses them to tell static and kinematic bodies apart and to decide whether the
    // body takes the world's gravity.
    object.setCollisionFlags(collisionFlags);
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(interpolation);
    object.forceActivationState(activation);
    // Restores how long the object has already been at rest, so that it can fall asleep after the
    // same number of steps as in the recording.
    object.setDeactivationTime(deactivationTime);
    object.setUserIndex2(serial);
    if (auto* body = btRigidBody::upcast(&object)) {
        mWorld.addRigidBody(body, group, mask);
    } else {
        mWorld.addCollisionObject(&object, group, mask);
    }
    // Moving the entry leaves the Bullet objects where they are on the heap, so the world's
    // pointers stay good.
    mEntries.emplace(serial, std::move(entry));
    return true;
}

bool ReplayWorld::Play(const std::string& line, PhysicsReplayResult& result, std::string& error) {
    // The two whole-word lines are compared first, because Letter refuses words longer than one
    // letter.
    if (line == "mark") {
        ++mMarks;
        return true;
    }
    if (line == "end") {
        mEnded = true;
        return true;
    }
    Cursor in(line.c_str());
    const char kind = in.Letter();
    if (kind == 'g') {
        mWorld.setGravity(in.Vector());
        // Leaves `error` empty on failure; Run then reports "cannot be read".
        return !in.Failed() && in.AtEnd();
    }
    if (kind == 's') {
        const float step = in.Float();
        // Written as a negated range so that NaN, which strtof can read, is refused as well.
        if (in.Failed() || !in.AtEnd() || !(step > 0.0f && step < 1.0f)) {
            error = "a step cannot be read";
            return false;
        }
        const auto start = std::chrono::steady_clock::now();
        // With 0 as the maximum of substeps Bullet makes exactly one step of the given length,
        // instead of dividing the time into fixed steps. Only this call is timed, not the parsing
        // around it.
        mWorld.stepSimulation(step, 0);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++result.steps;
        mAllStepSeconds += seconds;
        mAllGameSeconds += step;
        // The timed part runs from the first mark to the second, or to the end if there is no
        // second. Steps after a second mark count in the totals only.
        if (mMarks == 1) {
            ++result.timedSteps;
            result.stepSeconds += seconds;
            result.timedGameSeconds += step;
        }
        return true;
    }
    if (kind == '+') {
        return Add(in, error);
    }
    const int serial = in.Int();
    btCollisionObject* object = in.Failed() ? nullptr : Find(serial);
    if (object == nullptr) {
        error = in.Failed() ? "an event cannot be read"
                            : "object " + std::to_string(serial) + " is not in the world";
        return false;
    }
    // Null for ghosts and plain collision objects; the events that need a body check for it.
    btRigidBody* body = btRigidBody::upcast(object);
    switch (kind) {
    case '-':
        // Must come before the erase, which frees the object.
        mWorld.removeCollisionObject(object);
        mEntries.erase(serial);
        break;
    case 'X': {
        const btTransform pose = in.Transform();
        object->setWorldTransform(pose);
        object->setInterpolationWorldTransform(pose);
        break;
    }
    case 'K': {
        const btTransform pose = in.Transform();
        if (body == nullptr || body->getMotionState() == nullptr) {
            error = "object " + std::to_string(serial) + " is moved as a kinematic body but is none";
            return false;
        }
        // The pose goes through the motion state, from which Bullet reads a kinematic body in the
        // next step. It derives the body's velocity from the change, so the body pushes what it
        // meets; 'X' and 'T' only place an object.
        body->getMotionState()->setWorldTransform(pose);
        break;
    }
    case 'T': {
        const btTransform pose = in.Transform();
        if (body == nullptr) {
            error = "object " + std::to_string(serial) + " is teleported but is no body";
            return false;
        }
        const btVector3 zero(0, 0, 0);
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        body->setLinearVelocity(zero);
        body->setAngularVelocity(zero);
        // Bullet extrapolates the motion state's pose with these velocities, so they are cleared
        // along with the real ones.
        body->setInterpolationLinearVelocity(zero);
        body->setInterpolationAngularVelocity(zero);
        if (body->getBroadphaseHandle() != nullptr) {
            // Drops the contacts cached for the old place, which would otherwise still act on the
            // body in the next step.
            mWorld.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
                body->getBroadphaseHandle(), mWorld.getDispatcher());
        }
        mWorld.updateSingleAabb(body);
        body->activate(true);
        break;
    }
    case 'A':
        mWorld.updateSingleAabb(object);
        break;
    case 'W':
        // true wakes static and kinematic objects too, which a plain activate() would leave alone.
        object->activate(true);
        break;
    case 'S':
        // Unlike forceActivationState in Add, this leaves an object alone whose deactivation or
        // simulation is disabled.
        object->setActivationState(in.Int());
        break;
    case 'O':
        object->setCollisionFlags(in.Int());
        break;
    // Changes nothing in the world. The position error is a distance; the rotation error is the
    // largest difference between matching matrix elements: 1 for a quarter turn about one axis, 2
    // for a half turn. Both keep the worst value of the whole replay.
    case '=': {
        const btTransform recorded = in.Transform();
        const btTransform& now = object->getWorldTransform();
        result.maxPositionError =
            std::max(result.maxPositionError, (now.getOrigin() - recorded.getOrigin()).length());
        for (int row = 0; row < 3; ++row) {
            const btVector3 d = now.getBasis()[row] - recorded.getBasis()[row];
            result.maxRotationError =
                std::max({result.maxRotationError, std::fabs(d.x()), std::fabs(d.y()), std::fabs(d.z())});
        }
        ++result.comparedPoses;
        break;
    }
    case 'V':
    case 'G':
    case 'F':
    case 'I':
    case 'B':
    case 'U':
    case 'D':
    case 'M': {
        if (body == nullptr) {
            error = "object " + std::to_string(serial) + " is given a body's motion but is no body";
            return false;
        }
        if (kind == 'U') {
            body->setFlags(in.Int());
        } else if (kind == 'D') {
            // Read into a local first, because the order in which the two arguments are evaluated
            // is not fixed.
            const float linear = in.Float();
            body->setDamping(linear, in.Float());
        } else if (kind == 'M') {
            const float mass = in.Float();
            body->setMassProps(mass, in.Vector());
            // setMassProps changes only the local inertia; the world-space tensor the solver uses
            // is renewed here.
            body->updateInertiaTensor();
        } else {
            const btVector3 v = in.Vector();
            if (kind == 'V') {
                body->setLinearVelocity(v);
            } else if (kind == 'G') {
                body->setAngularVelocity(v);
            } else if (kind == 'F') {
                // A force is gathered until the next step uses it up, while the impulse below
                // changes the velocity at once: 4 on a mass of 2 adds 2.
                body->applyCentralForce(v);
            } else if (kind == 'I') {
                body->applyCentralImpulse(v);
            } else {
                body->setGravity(v);
            }
        }
        break;
    }
    default:
        error = std::string("unknown event '") + kind + "'";
        return false;
    }
    // Most events use their numbers before this check, so a damaged line may already have changed
    // the world. Run stops at the first false, and that world is not stepped again.
    if (in.Failed() || !in.AtEnd()) {
        error = std::string("event '") + kind + "' cannot be read";
        return false;
    }
    return true;
}

} // namespace

// Stops at the first problem with `error` set; the counts gathered until then stay in the result.
PhysicsReplayResult PhysicsTraceReplay::Run(const std::string& path) {
    PhysicsReplayResult result;
    std::ifstream in(path);
    if (!in) {
        result.error = "cannot open " + path;
        return result;
    }
    std::string line;
    if (!std::getline(in, line) || line != PhysicsTrace::kHeader) {
        result.error = path + " is not a physics trace of this version";
        return result;
    }
    ReplayWorld world;
    int number = 1;
    while (!world.Ended() && std::getline(in, line)) {
        ++number;
        std::string error;
        if (!world.Play(line, result, error)) {
            result.error =
                path + ":" + std::to_string(number) + ": " + (error.empty() ? "cannot be read" : error);
            return result;
        }
    }
    if (!world.Ended()) {
        result.error = path + " ends before its end line: the trace was cut short";
        return result;
    }
    // Without marks the whole replay is the timed part.
    if (world.Marks() == 0) {
        result.timedSteps = result.steps;
        result.timedGameSeconds = world.AllGameSeconds();
        result.stepSeconds = world.AllStepSeconds();
    }
    // Counts what is still in the world at the end, not all that was ever added.
    result.objects = world.Objects();
    result.ok = true;
    return result;
}

} // namespace engine
