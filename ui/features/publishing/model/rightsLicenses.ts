import type { RightsLicense } from "../../universe/bookRecords";

/** The licences a book can carry, in the order the page offers them. */
export const RIGHTS_LICENSES: readonly RightsLicense[] = ["reserved", "ccBy", "ccByNc", "ccBySa", "publicDomain"];

/** The stored licence when it is one of the list, else `reserved` (also when there is none). */
export function rightsLicenseOf(rights: unknown): RightsLicense {
  return RIGHTS_LICENSES.includes(rights as RightsLicense) ? (rights as RightsLicense) : "reserved";
}
