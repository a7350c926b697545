// What the hub search's result view, pages and lists ask of the team-messaging search box: a
// search in a mode, a mode change without a search, and the end of the hub search. They hold the
// box as a `SearchBoxPanel` and reach this face with a cast (no other box has it).
#pragma once

#include <memory>

class SearchBoxPanel;

// The box's search modes: the Spaces tab's overview, the "More" views and next pages of people,
// bots and spaces, and the Messages and Files tabs with their next pages.
namespace KelvaraSearchMode {
enum : int {
  Overview = 0,
  People = 1,
  PeopleNext = 2,
  Bots = 3,
  BotsNext = 4,
  Spaces = 5,
  SpacesNext = 6,
  Messages = 7,
  MessagesNext = 8,
  Files = 9,
  FilesNext = 10,
};
}

class IKelvaraSearchBox {
 public:
  virtual void SearchByMode(int mode) = 0;
  virtual void UpdateSearchMode(int mode) = 0;
  virtual void EndSearch() = 0;

 protected:
  ~IKelvaraSearchBox() = default;
};

// The team-messaging face of a box, or null (no box, or another kind of box).
IKelvaraSearchBox* kelvaraSearchBoxOf(const std::shared_ptr<SearchBoxPanel>& box);
