/*
 * Gives persistent objects a default Assign that hands over to the source's AssignTo and fails
 * when neither class knows the other. Gives components an owner relation: each component joins its
 * owner's list on construction and leaves it on destruction. The owner keeps a name index beside
 * that list and counts every name it gives up, so callers can tell when a name seen taken may have
 * become free.
 */
#include "id3/PvId3Component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "id3/PvId3Errors.h"
#include "platform/PvFormat.h"

void TPvPersistent::Assign(const TPvPersistent* ASource) {
  // A null source throws through AssignError, which never returns, so the call below is not
  // reached with null.
  if (ASource == nullptr) AssignError(nullptr);
  ASource->AssignTo(this);
}

// Reached when neither side knows the other's class; the destination reports the source's class in
// its error.
void TPvPersistent::AssignTo(TPvPersistent* ADest) const { ADest->AssignError(this); }

void TPvPersistent::AssignError(const TPvPersistent* ASource) const {
  const std::string SourceName = ASource != nullptr ? ASource->ClassName() : "nil";
  throw EPvException(PvFormat(PvID3Msg::CannotAssign, {SourceName, ClassName()}));
}

std::string TPvPersistent::ClassName() const {
  // typeid gives the dynamic class, so a derived object reports its own name, not TPvPersistent.
  const char* Mangled = typeid(*this).name();
  int Status = 0;
  // The unique_ptr frees the buffer that __cxa_demangle allocates; on failure the raw mangled name
  // is returned instead.
  std::unique_ptr<char, void (*)(void*)> Plain(abi::__cxa_demangle(Mangled, nullptr, nullptr, &Status),
                                               std::free);
  return Status == 0 && Plain ? Plain.get() : Mangled;
}

TPvComponent::TPvComponent(TPvComponent* AOwner) : FOwner(AOwner) {
  if (FOwner != nullptr) FOwner->Insert(this);
}

TPvComponent::~TPvComponent() {
  // Set before the owned components go, so they and any overrides can see that the owner is being
  // torn down.
  FDestroying = true;
  DestroyComponents();
  if (FOwner != nullptr) FOwner->Remove(this);
}

void TPvComponent::SetName(const std::string& AName) {
  if (AName == FName) return;
  // Empty names are never checked or indexed, so any number of unnamed siblings may share one
  // owner.
  if (!AName.empty() && FOwner != nullptr && FOwner->FindComponent(AName) != nullptr)
    throw EPvException(PvFormat(PvID3Msg::ComponentNameExists, {AName}));
  if (FOwner != nullptr) {
    // Giving up an old name counts as a removal, so RemovalCount changes on renames as well as on
    // removals.
    if (!FName.empty()) {
      FOwner->FNames.erase(FName);
      ++FOwner->FRemovals;
    }
    if (!AName.empty()) FOwner->FNames.emplace(AName, this);
  }
  FName = AName;
}

TPvComponent* TPvComponent::FindComponent(std::string_view AName) const {
  if (AName.empty()) return nullptr;
  const auto It = FNames.find(AName);
  return It != FNames.end() ? It->second : nullptr;
}

void TPvComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TPvComponent* Last = FComponents.back();
    FComponents.pop_back();
    if (!Last->FName.empty()) FNames.erase(Last->FName);
    ++FRemovals;
    Last->FOwner = nullptr;  // already out of our list
    // Clearing FOwner above keeps the child's destructor from calling Remove on us; the child
    // frees its own components first.
    delete Last;
  }
}

void TPvComponent::EndLoading() {
  FLoading = false;
  Loaded();
}

// From the back: components mostly go in the reverse order of their making.
void TPvComponent::Remove(TPvComponent* AComponent) {
  const auto It = std::find(FComponents.rbegin(), FComponents.rend(), AComponent);
  if (It == FComponents.rend()) return;
  // std::next(It).base() is the forward iterator to the same element the reverse iterator points
  // at.
  FComponents.erase(std::next(It).base());
  if (!AComponent->FName.empty()) {
    const auto Named = FNames.find(AComponent->FName);
    // The entry is dropped only if it still maps to this component, so a sibling that holds the
    // name stays indexed.
    if (Named != FNames.end() && Named->second == AComponent) FNames.erase(Named);
  }
  ++FRemovals;
}
