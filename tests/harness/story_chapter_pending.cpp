// The chapters' roads still to be written.
#include "harness/story_chapters.h"

ChapterScript ChapterTwo() { return {}; }
