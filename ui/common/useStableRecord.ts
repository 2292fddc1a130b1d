import { useMemo } from "react";

/**
 * The same record object for as long as each of its values stays the same, so that a hook's
 * result changes only when one of its parts does. A call site always passes the same keys, which
 * keeps the length of the value list fixed.
 */
export const useStableRecord = <T extends object>(record: T): T =>
  // eslint-disable-next-line react-hooks/exhaustive-deps -- the values are the dependencies
  useMemo(() => record, Object.values(record));
