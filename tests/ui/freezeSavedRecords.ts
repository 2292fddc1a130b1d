// Every record handed to the saver is frozen, so that a change made to one in place throws where
// it is made.
globalThis.__freezeSavedRecords = true;
