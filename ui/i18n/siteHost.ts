/** Host name of the maker's web site: a build setting, never written into the code. */
export const SITE_HOST: string = import.meta.env.FABULANOS_SITE_HOST;
