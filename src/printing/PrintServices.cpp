#include "printing/PrintServices.h"

#include "store/UserProfile.h"

namespace printing {

// (The paper is the print preview's own: chosenPaper() is defined beside the window.)
PrintOptions printOptions()
{
    return {chosenPaper(), store::userprofile::churchName()};
}

} // namespace printing
