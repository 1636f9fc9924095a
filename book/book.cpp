#include "book/book.h"

// TODO(book): stubs until the book lands.
TBookEntry* BookTable = nullptr;
bool BookLoaded = false;
std::vector<TBookName> BookNames;
int32_t BookNameCount = 0;
void LoadBook() {}
const TBookEntry* FindBookEntry(const TPosition&) { return nullptr; }
bool ChooseBookMove() { return false; }
void ReadBookNames(const std::string&) {}
