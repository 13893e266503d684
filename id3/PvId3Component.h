#pragma once
// A small object model for the engine: persistent objects that copy themselves with Assign,
// and components that have an owner and a Name and free the components they own.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TPvPersistent {
public:
  virtual ~TPvPersistent() = default;

  // Copies ASource into this object; the default hands over to ASource->AssignTo and fails
  // for unrelated classes with "Cannot assign a %s to a %s" (an EPvException).
  virtual void Assign(const TPvPersistent* ASource);
  // The class's own name, e.g. "TPvID3Header".
  virtual std::string ClassName() const;

protected:
  virtual void AssignTo(TPvPersistent* ADest) const;
  [[noreturn]] void AssignError(const TPvPersistent* ASource) const;
};

class TPvComponent : public TPvPersistent {
public:
  explicit TPvComponent(TPvComponent* AOwner);
  ~TPvComponent() override;
  TPvComponent(const TPvComponent&) = delete;
  TPvComponent& operator=(const TPvComponent&) = delete;

  TPvComponent* Owner() const { return FOwner; }
  const std::string& Name() const { return FName; }
  // Refuses a name another component of the same owner already bears.
  virtual void SetName(const std::string& AName);

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TPvComponent* Components(int AIndex) const { return FComponents.at(static_cast<size_t>(AIndex)); }
  // Exact comparison; nullptr when no owned component has the name. Constant time: a tag
  // names thousands of frames.
  TPvComponent* FindComponent(std::string_view AName) const;
  // Counts the names of owned components given up so far (by removal or renaming): a name
  // found taken may be free again only after it changed.
  uint64_t RemovalCount() const { return FRemovals; }
  // Frees the owned components, the last one first.
  void DestroyComponents();

  bool Destroying() const { return FDestroying; }
  // Loading from a stored description: properties are set between the two calls, and
  // EndLoading runs Loaded.
  bool Loading() const { return FLoading; }
  void BeginLoading() { FLoading = true; }
  void EndLoading();

protected:
  virtual void Loaded() {}
  // A derived destructor that must outlive its owned components calls this first.
  void BeginDestroy() { FDestroying = true; }

private:
  void Insert(TPvComponent* AComponent) { FComponents.push_back(AComponent); }
  void Remove(TPvComponent* AComponent);
  // Owned components by name, but only those with one.
  struct TNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view AName) const { return std::hash<std::string_view>()(AName); }
  };

  TPvComponent* FOwner;
  std::string FName;
  std::vector<TPvComponent*> FComponents;
  std::unordered_map<std::string, TPvComponent*, TNameHash, std::equal_to<>> FNames;
  uint64_t FRemovals = 0;
  bool FDestroying = false;
  bool FLoading = false;
};
