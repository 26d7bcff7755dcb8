/*
 * Supplies what the singleton lookup needs regardless of the class: the setter of the quitting
 * flag, the log messages and the name of a created object.
 */
#include "game/framework/Singleton.h"

namespace Tromlet {
namespace {

std::string Prefix(const std::string& typeName) { return "[Singleton<" + typeName + ">] "; }

}  // namespace

// The flag is shared by all singleton classes, so the first component to get this call ends
// lookups for every one of them.
void Singleton<void>::OnQuit() { Quitting = true; }

std::string Singleton<void>::QuittingMessage(const std::string& typeName) {
    return Prefix(typeName) + "Instance will not be returned because the application is quitting.";
}

// The count includes the instance that is kept: 3 found means two are destroyed.
std::string Singleton<void>::DuplicateMessage(const std::string& typeName, size_t found) {
    return Prefix(typeName) + "There should never be more than one Singleton of type " + typeName +
           " in the scene, but " + std::to_string(found) +
           " were found. The first instance found will be used, and all others will be destroyed.";
}

std::string Singleton<void>::CreatingMessage(const std::string& typeName) {
    return Prefix(typeName) +
           "An instance is needed in the scene and no existing instances were found, so a new instance will be "
           "created.";
}

std::string Singleton<void>::ObjectName(const std::string& typeName) { return "(Singleton)" + typeName; }

}  // namespace Tromlet
