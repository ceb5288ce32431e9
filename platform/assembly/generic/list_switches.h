// The switch the tests steer the list facades with.
#pragma once

namespace standin {

// Whether MpSetItems and SqInplaceConcat append another list's elements
// themselves (the default) or decline and leave it to the caller.
bool bulk_done();
void set_bulk_done(bool done);

}  // namespace standin
